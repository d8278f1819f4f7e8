// Text clean-up and the state/province and postal code checks.
#include "entry/validation.h"

#include <algorithm>

#include "shell/screen.h"
#include "shell/texts.h"

namespace pelidor::entry {

// Order matters: the first kUsStateCount entries are searched as United States codes and the rest
// as Canadian, so a code added on the wrong side changes country. The entries are not sorted (VT
// comes before VA), which rules out a binary search.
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

std::string cleanInput(std::string_view answer, bool isNameField) {
  std::string s(answer);
  // A blank answer of up to 25 spaces keeps its spaces, except in a name field, where it is
  // reduced to an empty text.
  if (!isNameField && s.size() <= 25 &&
      std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; })) {
    return s;
  }
  while (!s.empty() && (s[0] == ' ' || s[0] == ',' || s[0] == '.')) s.erase(0, 1);
  // Each pass makes one swap and starts over, since a swap can create another pair or bring a
  // space to the end. Periods move ahead of commas and both ahead of spaces, so the loop ends:
  // "SMITH ,. JR" becomes "SMITH ., JR", "SMITH. , JR", then "SMITH.,  JR". A final period stays,
  // as in "JR.".
  for (;;) {
    while (!s.empty() && (s.back() == ' ' || s.back() == ',')) s.pop_back();
    if (auto at = s.find(",."); at != std::string::npos) {
      s.replace(at, 2, ".,");
      continue;
    }
    if (auto at = s.find(" ,"); at != std::string::npos) {
      s.replace(at, 2, ", ");
      continue;
    }
    if (auto at = s.find(" ."); at != std::string::npos) {
      s.replace(at, 2, ". ");
      continue;
    }
    break;
  }
  // Runs after the swaps because they can bring equal characters together. Searching again after
  // each erase reduces longer runs too: "..." to ".." to ".".
  for (const char* pair : {"..", ",,", "  "}) {
    for (auto at = s.find(pair); at != std::string::npos; at = s.find(pair)) s.erase(at + 1, 1);
  }
  return s;
}

std::string replacePostOffice(std::string_view street) {
  std::string s(street);
  for (auto at = s.find("P.O."); at != std::string::npos; at = s.find("P.O."))
    s.replace(at, 4, "PO");
  return s;
}

CheckResult checkStateCode(std::string_view answer) {
  CheckResult result{shell::upcase(answer), false};
  result.accepted =
      std::find(StateCodes.begin(), StateCodes.end(), result.answer) != StateCodes.end();
  return result;
}

CheckResult checkPostalCode(shell::Program& p, std::string_view answer, std::string_view state) {
  CheckResult result{std::string(answer), false};
  std::size_t length = answer.size();
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  auto isLetter = [](char c) { return c >= 'A' && c <= 'Z'; };
  // Nine digits must come without the hyphen: "12345-6789" has ten characters and is refused.
  // Refusals of form return silently; only a wrong country prints a message here.
  if (length != 5 && length != 6 && length != 9) return result;
  if (length == 6) {
    result.answer = shell::upcase(answer);
    for (std::size_t i = 0; i < 6; ++i) {
      char c = result.answer[i];
      // Letters belong at even indexes and digits at odd ones, as in K1A0B1. Lower case passes
      // because the answer was upper-cased first.
      if (i % 2 == 0 ? !isLetter(c) : !isDigit(c)) return result;
    }
  } else if (!std::all_of(answer.begin(), answer.end(), isDigit)) {
    return result;
  }
  // The lookup is exact, so `state` must already be in capitals; a blank or unknown state fits
  // neither country.
  bool countryFits = length == 6 ? isCanadianCode(state) : isUsStateCode(state);
  if (countryFits) {
    result.accepted = true;
    return result;
  }
  using namespace shell;
  locate(p, 22, 19);
  setColour(p, p.colours.alert);
  printText(p, "WRONG ", join);
  printText(p, fieldLabels[kPostalCode], join);
  printText(p, " TYPE FOR ", join);
  printText(p, fieldLabels[kState], newline);
  return result;
}

void warnStatePostalConflict(shell::Program& p, std::string_view postalCode,
                             std::string_view state) {
  using namespace shell;
  bool blank = postalCode.empty() || postalCode[0] == ' ';
  bool canadianLooking = !postalCode.empty() && static_cast<unsigned char>(postalCode[0]) > 64;
  // The length test is needed because find would also report an empty state or a single letter as
  // present.
  bool canadianState =
      state.size() == 2 && PackedCanadianCodes.find(state) != std::string_view::npos;
  // A state not found as Canadian counts as United States: "NY" with "K1A0B1" warns, while a blank
  // state with "12345" does not.
  if (blank || canadianState == canadianLooking) {
    clearRow(p, 21, newline);
    return;
  }
  beep(p);
  locate(p, 21, 20);
  setColour(p, p.colours.alert);
  printText(p, fieldLabels[kState], join);
  printText(p, " AND ", join);
  printText(p, fieldLabels[kPostalCode], join);
  printText(p, " TYPE CONFLICT", newline);
}

void showInvalidData(shell::Program& p) {
  using namespace shell;
  beep(p);
  locate(p, 21, 30);
  setColour(p, p.colours.alert);
  printText(p, "INVALID DATA ENTERED", newline);
}

}  // namespace pelidor::entry
