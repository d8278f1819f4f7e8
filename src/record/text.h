// SPDX-License-Identifier: GPL-3.0-or-later
// Small text helpers the record rules, the screens and the tools share: upper-casing and
// trimming. Only the ASCII letters a to z change case; every other byte, code page 437
// letters included, stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace pelidor::record {

inline char upcase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
inline unsigned char upcase(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}
std::string upcase(std::string_view text);

// True when `text` holds nothing but spaces (or nothing at all).
inline bool isBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// `text` without the leading and trailing characters found in `blanks`.
std::string trim(std::string_view text, std::string_view blanks = " ");
// `text` without its trailing spaces.
std::string trimRight(std::string_view text);

}  // namespace pelidor::record
