// SPDX-License-Identifier: GPL-3.0-or-later
// The verdict of a record rule on an answer: accepted with the value to store, or refused with
// the reason. The rules never show anything; each caller says a refusal in its own way.
#pragma once

#include <string>

namespace pelidor::record {

enum class Refusal {
  none,
  malformed,             // a postal code neither of 5 or 9 digits nor of the form A9A9A9
  unknownState,          // not a state or province code
  wrongCountryForState,  // a postal code of the other country than the state/province
  notDigits,             // a telephone number or area code with characters other than digits
                         // and the punctuation of a written number
  wrongLength,           // a telephone number of neither 7 nor 10 digits, an area code not of 3
  spacesInside,          // a stored telephone number with a space between its digits
  namesRunTogether,      // a personal name with no first and last name apart
  readsAsDeleted,        // a name the list would read as the mark of a deleted entry
};

struct Verdict {
  // Accepted: the value to store. Refused: the answer as the rule read it (upper-cased where
  // the rule upper-cases).
  std::string value;
  Refusal refusal = Refusal::none;

  bool accepted() const { return refusal == Refusal::none; }
};

}  // namespace pelidor::record
