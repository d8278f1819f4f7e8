// Small text helpers every screen and tool shares: upper-casing, trimming, and showing outside
// data safely in a message. Only the ASCII letters a to z change case; every other byte, code
// page 437 letters included, stays as it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelidor::shell {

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

// The marks written between the digits of a telephone number; spaces and a leading "+" are
// allowed besides.
inline constexpr std::string_view kTelephonePunctuation = "()-./";

// `text` without the leading and trailing characters found in `blanks`.
std::string trim(std::string_view text, std::string_view blanks = " ");
// `text` without its trailing spaces.
std::string trimRight(std::string_view text);

// Outside data (a file name, a cell of a CSV file) made safe to quote in a message: valid UTF-8
// characters other than control characters are shown as they are; a control character, each
// byte that is not part of valid UTF-8, and a backslash are written as escapes (\x1b, \\).
// A text longer than `most` characters once escaped is cut after `most` and ends in "…".
std::string shownSafely(std::string_view text, std::size_t most = 60);

}  // namespace pelidor::shell
