// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of a typed telephone number and of a default area code, and of a stored
// telephone field.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "record/verdict.h"

namespace pelidor::record {

// The marks written between the digits of a telephone number; spaces and a leading "+" are
// allowed besides.
inline constexpr std::string_view kTelephonePunctuation = "()-./";

// The digits of a typed number: spaces, ( ) - . / and a leading + are dropped; nothing when
// another character is left.
std::optional<std::string> telephoneDigits(std::string_view answer);

// A telephone number of 7 digits (a local number) or 10 (with its area code), read through
// telephoneDigits; 11 digits starting with 1 lose the 1. Accepted with the digits alone; a
// blank answer is the caller's to keep.
Verdict checkTelephone(std::string_view answer);

// An area code of 3 digits, read through telephoneDigits.
Verdict checkAreaCode(std::string_view answer);

// A telephone search key (a whole number or a part of one) read as the form reads a number:
// its digits alone, and 11 digits starting with 1 lose the 1.
std::string telephoneSearchKey(std::string_view typed);

// A stored telephone field: blank, or digits after leading spaces. Refused as notDigits for
// any other character, as spacesInside for a space between digits (lists written before the
// number was read as digits).
Refusal checkStoredTelephone(std::string_view field);

}  // namespace pelidor::record
