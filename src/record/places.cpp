// SPDX-License-Identifier: GPL-3.0-or-later
// State/province codes and the postal code checks.
#include "record/places.h"

#include <algorithm>
#include <string>

#include "record/text.h"

namespace pelidor::record {

// The order matters: the first kUsCodeCount entries are read as United States codes and the rest
// as Canadian. A new code goes into its own part with the counts raised to match; a total set too
// high would leave empty entries that an empty code matches.
const std::array<std::string_view, kStateCodeCount> StateCodes = {
    "AK", "AL", "AR", "AZ", "CA", "CO", "CT", "DC", "DE", "FL", "GA", "HI", "IA", "ID", "IL", "IN",
    "KS", "KY", "LA", "MA", "MD", "ME", "MI", "MN", "MO", "MS", "MT", "NC", "ND", "NE", "NH", "NJ",
    "NM", "NV", "NY", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA",
    "WV", "WI", "WY", "AS", "GU", "PR", "VI", "FM", "MH", "MP", "PW",
    // The armed forces' codes of today
    "AA", "AE", "AP",
    // Canada
    "AB", "BC", "LB", "MB", "NB", "NF", "NS", "NT", "ON", "PE", "PQ", "SK", "YT",
    // Today's codes of Quebec, Newfoundland and Labrador, and Nunavut
    "QC", "NL", "NU"};

// The comparison is exact, so small letters match nothing; checkStateCode puts its answer in
// capitals first.
bool isUsStateCode(std::string_view code) {
  auto end = StateCodes.begin() + kUsCodeCount;
  return std::find(StateCodes.begin(), end, code) != end;
}

bool isCanadianCode(std::string_view code) {
  auto begin = StateCodes.begin() + kUsCodeCount;
  return std::find(begin, StateCodes.end(), code) != StateCodes.end();
}

Verdict checkStateCode(std::string_view answer) {
  Verdict verdict{record::upcase(answer)};
  if (std::find(StateCodes.begin(), StateCodes.end(), verdict.value) == StateCodes.end()) {
    verdict.refusal = Refusal::unknownState;
  }
  return verdict;
}

std::string readPostalCode(std::string_view answer) {
  std::string code = record::upcase(record::trim(answer));
  // One space or dash between the halves: after the third character of a Canadian code, after
  // the fifth digit of a ZIP+4 code.
  auto isSeparator = [&](std::size_t at) { return code[at] == ' ' || code[at] == '-'; };
  // K1A 0B1 has seven characters with the separator at index 3 and becomes K1A0B1. The result has
  // six, so the next test cannot remove anything more.
  if (code.size() == 7 && isSeparator(3)) code.erase(3, 1);
  if (code.size() == 10 && isSeparator(5)) code.erase(5, 1);
  return code;
}

// Length plays no part here, so a partial key works too: "k1a-" gives K1A.
std::string postalSearchKey(std::string_view typed) {
  std::string key;
  for (char c : record::upcase(typed)) {
    if (c != ' ' && c != '-') key += c;
  }
  return key;
}

Verdict checkPostalCodeForm(std::string_view answer) {
  // The verdict starts as malformed, and each early return leaves it so.
  Verdict verdict{readPostalCode(answer), Refusal::malformed};
  const std::string& code = verdict.value;
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  auto isLetter = [](char c) { return c >= 'A' && c <= 'Z'; };
  if (code.size() == 6) {
    for (std::size_t i = 0; i < 6; ++i) {
      // Even positions need a letter and odd ones a digit, as in K1A0B1.
      if (i % 2 == 0 ? !isLetter(code[i]) : !isDigit(code[i])) return verdict;
    }
  } else if ((code.size() != 5 && code.size() != 9) ||
             !std::all_of(code.begin(), code.end(), isDigit)) {
    return verdict;
  }
  verdict.refusal = Refusal::none;
  return verdict;
}

Verdict checkPostalCode(std::string_view answer, std::string_view state) {
  Verdict verdict = checkPostalCodeForm(answer);
  if (!verdict.accepted()) return verdict;
  // After the form check the length is 5, 6 or 9, and six means Canadian.
  bool countryFits = verdict.value.size() == 6 ? isCanadianCode(state) : isUsStateCode(state);
  if (!countryFits) verdict.refusal = Refusal::wrongCountryForState;
  return verdict;
}

bool statePostalConflict(std::string_view postalCode, std::string_view state) {
  bool blank = postalCode.empty() || postalCode[0] == ' ';
  // Digits lie below 64 and A is 65. The unsigned cast makes bytes from 128 up count as letters as
  // well.
  bool canadianLooking = !postalCode.empty() && static_cast<unsigned char>(postalCode[0]) > 64;
  bool canadianState =
      state.size() == 2 &&
      (PackedCanadianCodes.find(state) != std::string_view::npos || isCanadianCode(state));
  return !blank && canadianState != canadianLooking;
}

}  // namespace pelidor::record
