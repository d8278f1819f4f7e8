// SPDX-License-Identifier: GPL-3.0-or-later
// Upper-casing and trimming.
#include "record/text.h"

namespace pelidor::record {

std::string upcase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upcase(c);
  return out;
}

std::string trim(std::string_view text, std::string_view blanks) {
  auto first = text.find_first_not_of(blanks);
  // Text that is empty or all blanks ends here, so `last` below is sure to find a character.
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(blanks);
  // Both ends are inclusive, hence the + 1: "  AB " has first 2 and last 3, which gives a length
  // of 2.
  return std::string(text.substr(first, last - first + 1));
}

std::string trimRight(std::string_view text) {
  auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string{} : std::string(text.substr(0, last + 1));
}

}  // namespace pelidor::record
