// State and province codes of the United States and Canada, the postal codes of both
// countries, and whether a record's state/province and postal code belong together.
#pragma once

#include <array>
#include <string_view>

#include "record/verdict.h"

namespace pelidor::record {

// 59 United States codes (states, district, territories), then 13 Canadian codes.
extern const std::array<std::string_view, 72> StateCodes;
inline constexpr int kUsStateCount = 59;
// Every Canadian code occurs in it as two adjacent characters.
inline constexpr std::string_view PackedCanadianCodes = "ABCLBMBONBNFNSKNTPEPQYT";

bool isUsStateCode(std::string_view code);
bool isCanadianCode(std::string_view code);

// A code of the list, stored in capitals; refused as unknownState.
Verdict checkStateCode(std::string_view answer);

// The form of a postal code alone: a ZIP code of 5 or 9 digits, or a Canadian code of six
// characters, letter and digit in turn, stored in capitals; refused as malformed.
Verdict checkPostalCodeForm(std::string_view answer);

// The form of the postal code, then its country against `state`: a well-formed code of the
// other country (or with no state/province) is refused as wrongCountryForState.
Verdict checkPostalCode(std::string_view answer, std::string_view state);

// True when the stored postal code and state/province of a record look to be of different
// countries: a postal code starting with a letter is taken as Canadian, and a state as
// Canadian when it occurs in PackedCanadianCodes. A blank postal code conflicts with nothing.
bool statePostalConflict(std::string_view postalCode, std::string_view state);

}  // namespace pelidor::record
