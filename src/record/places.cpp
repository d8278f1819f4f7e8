// State/province codes and the postal code checks.
#include "record/places.h"

#include <algorithm>
#include <string>

#include "shell/screen.h"

namespace pelidor::record {

const std::array<std::string_view, 72> StateCodes = {
    "AK", "AL", "AR", "AZ", "CA", "CO", "CT", "DC", "DE", "FL", "GA", "HI", "IA", "ID", "IL", "IN",
    "KS", "KY", "LA", "MA", "MD", "ME", "MI", "MN", "MO", "MS", "MT", "NC", "ND", "NE", "NH", "NJ",
    "NM", "NV", "NY", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA",
    "WV", "WI", "WY", "AS", "GU", "PR", "VI", "FM", "MH", "MP", "PW",
    // Canada
    "AB", "BC", "LB", "MB", "NB", "NF", "NS", "NT", "ON", "PE", "PQ", "SK", "YT"};

bool isUsStateCode(std::string_view code) {
  auto end = StateCodes.begin() + kUsStateCount;
  return std::find(StateCodes.begin(), end, code) != end;
}

bool isCanadianCode(std::string_view code) {
  auto begin = StateCodes.begin() + kUsStateCount;
  return std::find(begin, StateCodes.end(), code) != StateCodes.end();
}

Verdict checkStateCode(std::string_view answer) {
  Verdict verdict{shell::upcase(answer)};
  if (std::find(StateCodes.begin(), StateCodes.end(), verdict.value) == StateCodes.end()) {
    verdict.refusal = Refusal::unknownState;
  }
  return verdict;
}

Verdict checkPostalCodeForm(std::string_view answer) {
  Verdict verdict{std::string(answer), Refusal::malformed};
  std::size_t length = answer.size();
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  auto isLetter = [](char c) { return c >= 'A' && c <= 'Z'; };
  if (length != 5 && length != 6 && length != 9) return verdict;
  if (length == 6) {
    verdict.value = shell::upcase(answer);
    for (std::size_t i = 0; i < 6; ++i) {
      char c = verdict.value[i];
      if (i % 2 == 0 ? !isLetter(c) : !isDigit(c)) return verdict;
    }
  } else if (!std::all_of(answer.begin(), answer.end(), isDigit)) {
    return verdict;
  }
  verdict.refusal = Refusal::none;
  return verdict;
}

Verdict checkPostalCode(std::string_view answer, std::string_view state) {
  Verdict verdict = checkPostalCodeForm(answer);
  if (!verdict.accepted()) return verdict;
  bool countryFits = answer.size() == 6 ? isCanadianCode(state) : isUsStateCode(state);
  if (!countryFits) verdict.refusal = Refusal::wrongCountryForState;
  return verdict;
}

bool statePostalConflict(std::string_view postalCode, std::string_view state) {
  bool blank = postalCode.empty() || postalCode[0] == ' ';
  bool canadianLooking = !postalCode.empty() && static_cast<unsigned char>(postalCode[0]) > 64;
  bool canadianState =
      state.size() == 2 && PackedCanadianCodes.find(state) != std::string_view::npos;
  return !blank && canadianState != canadianLooking;
}

}  // namespace pelidor::record
