// SPDX-License-Identifier: GPL-3.0-or-later
// The clean-up of typed text.
#include "record/typed_text.h"

#include "record/text.h"

namespace pelidor::record {

std::string cleanInput(std::string_view answer, bool isNameField) {
  std::string s(answer);
  // A blank answer of up to 25 characters keeps its spaces; a longer one, or a blank name, is
  // reduced to nothing below.
  if (!isNameField && s.size() <= 25 && record::isBlank(s)) {
    return s;
  }
  while (!s.empty() && (s[0] == ' ' || s[0] == ',' || s[0] == '.')) s.erase(0, 1);
  // Each pass makes one swap and starts over, since a swap can form a new pair or leave a space or
  // comma at the end: "A ,.B" becomes "A .,B", "A. ,B" and then "A., B".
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
  for (const char* pair : {"..", ",,", "  "}) {
    // Searching again from the start shrinks longer runs too: "A...B" becomes "A..B", then "A.B".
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

}  // namespace pelidor::record
