// SPDX-License-Identifier: GPL-3.0-or-later
// The telephone number and area code checks.
#include "record/telephone.h"

#include "record/text.h"

namespace pelidor::record {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// A number of 11 digits starting with 1 (the country code) loses the 1.
void dropCountryCode(std::string& digits) {
  // The exact length matters: 15551234567 becomes 5551234567, while a shorter number that starts
  // with 1 keeps it.
  if (digits.size() == 11 && digits[0] == '1') digits.erase(0, 1);
}

// A notDigits refusal carries the answer as typed; a wrongLength refusal carries the digits
// already stripped of punctuation. A blank answer has zero digits and so ends as wrongLength.
Verdict checkLength(std::string_view answer, std::size_t shortLength, std::size_t longLength,
                    bool countryCode) {
  std::optional<std::string> digits = telephoneDigits(answer);
  if (!digits) return {std::string(answer), Refusal::notDigits};
  // Must come before the length test, or 1-555-123-4567 would count 11 digits and be refused.
  if (countryCode) dropCountryCode(*digits);
  Verdict verdict{*digits};
  if (digits->size() != shortLength && digits->size() != longLength) {
    verdict.refusal = Refusal::wrongLength;
  }
  return verdict;
}

}  // namespace

std::optional<std::string> telephoneDigits(std::string_view answer) {
  std::string digits;
  bool first = true;  // nothing but spaces before
  for (char c : answer) {
    if (isDigit(c)) {
      digits += c;
    } else if (c == '+' && first) {
      // a leading + only
    } else if (c != ' ' && record::kTelephonePunctuation.find(c) == std::string_view::npos) {
      return std::nullopt;
    }
    // Spaces leave the flag set, so a + after blanks passes, but "(+1" and "++1" are refused.
    if (c != ' ') first = false;
  }
  return digits;
}

Verdict checkTelephone(std::string_view answer) {
  return checkLength(answer, 7, 10, true);
}

Verdict checkAreaCode(std::string_view answer) {
  return checkLength(answer, 3, 3, false);
}

// Unlike telephoneDigits this never fails: other characters are skipped, so "555x12" gives 55512.
std::string telephoneSearchKey(std::string_view typed) {
  std::string digits;
  for (char c : typed) {
    if (isDigit(c)) digits += c;
  }
  dropCountryCode(digits);
  return digits;
}

Refusal checkStoredTelephone(std::string_view field) {
  std::string number = record::trim(field);
  // Tested before the spaces, so "55a 12" is notDigits, not spacesInside.
  if (number.find_first_not_of("0123456789 ") != std::string_view::npos) return Refusal::notDigits;
  if (number.find(' ') != std::string_view::npos) return Refusal::spacesInside;
  return Refusal::none;
}

}  // namespace pelidor::record
