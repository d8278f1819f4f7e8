// SPDX-License-Identifier: GPL-3.0-or-later
// Personal names as address books write them, made into what the entry form reads: "Smith, John"
// in a name column, suffixes without their comma (PhD), titles without their full stop (Mr).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelidor::tools {

// Whether `word` is a suffix or a company ending that may follow a name behind a comma
// (JR., Sr, II, III, IV, PHD, M.D., Esq., Inc., Ltd. ...), in any case and with or without
// full stops.
bool isNameSuffix(std::string_view word);

// "Smith, John A." -> "John A. Smith"; "van der Berg, Jan, Jr." -> "Jan van*der*Berg, Jr." (the
// "*" keeps the words of the last name together, as on the form). Other names come back as
// they are: without a comma, or when what follows the comma is a suffix (JOHN SMITH, PHD).
std::string naturalOrderFromComma(std::string_view name);

// A suffix from a suffix column, as the form stores it: JR., SR. and those holding II as they
// are; any other gets the comma it follows the name with (PHD -> ", PHD").
std::string formSuffix(std::string_view suffix);

// A title from a title column in the form's spelling (DR., Dr., MR., Mr., MS., Ms., MRS., Mrs.,
// REV., Rev., MISS, Miss; "Dr" and "mrs." are taken too), or nothing when the form has no such
// title.
std::optional<std::string> formTitle(std::string_view title);

}  // namespace pelidor::tools
