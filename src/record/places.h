// SPDX-License-Identifier: GPL-3.0-or-later
// State and province codes of the United States and Canada, the postal codes of both
// countries, and whether a record's state/province and postal code belong together.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "record/verdict.h"

namespace pelidor::record {

// 59 United States codes (states, district, territories) and the 3 of the armed forces, then
// 13 Canadian codes and the 3 of today (QC, NL, NU) beside those they replaced.
inline constexpr int kUsCodeCount = 62;
inline constexpr int kStateCodeCount = 78;
extern const std::array<std::string_view, kStateCodeCount> StateCodes;
// Every Canadian code of 1990 occurs in it as two adjacent characters; the conflict warning
// takes any pair of it as Canadian, and today's codes beside it.
inline constexpr std::string_view PackedCanadianCodes = "ABCLBMBONBNFNSKNTPEPQYT";

bool isUsStateCode(std::string_view code);
bool isCanadianCode(std::string_view code);

// A code of the list, stored in capitals; refused as unknownState.
Verdict checkStateCode(std::string_view answer);

// A typed postal code read as it is written: in capitals, without the spaces around it and
// without the one space or dash between its halves (K1A 0B1, K1A-0B1, 12345-6789).
std::string readPostalCode(std::string_view answer);

// A postal search key (a whole code or a part of one) read the same way: in capitals, every
// space and dash dropped.
std::string postalSearchKey(std::string_view typed);

// The form of a postal code alone, read through readPostalCode: a ZIP code of 5 or 9 digits,
// or a Canadian code of six characters, letter and digit in turn; refused as malformed.
Verdict checkPostalCodeForm(std::string_view answer);

// The form of the postal code, then its country against `state`: a well-formed code of the
// other country (or with no state/province) is refused as wrongCountryForState.
Verdict checkPostalCode(std::string_view answer, std::string_view state);

// True when the stored postal code and state/province of a record look to be of different
// countries: a postal code starting with a letter is taken as Canadian, and a state as
// Canadian when it occurs in PackedCanadianCodes or is a Canadian code. A blank postal code
// conflicts with nothing.
bool statePostalConflict(std::string_view postalCode, std::string_view state);

}  // namespace pelidor::record
