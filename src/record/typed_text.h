// SPDX-License-Identifier: GPL-3.0-or-later
// The clean-up of typed text: the spaces, commas and periods of an answer put in order, and
// the post-office abbreviation of a street.
#pragma once

#include <string>
#include <string_view>

namespace pelidor::record {

// Removes leading and trailing spaces, commas and periods as the rules of the entry form say,
// moves spaces behind commas and periods, and collapses doubled periods, commas and spaces.
std::string cleanInput(std::string_view answer, bool isNameField);

// The street answer's "P.O." written as "PO", every occurrence, leftmost first (capitals only).
std::string replacePostOffice(std::string_view street);

}  // namespace pelidor::record
