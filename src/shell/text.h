// Small text helpers every screen and option reader shares: upper-casing and trimming. Only
// the ASCII letters a to z change case; every other byte, code page 437 letters included,
// stays as it is.
#pragma once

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

// `text` without the leading and trailing characters found in `blanks`.
std::string trim(std::string_view text, std::string_view blanks = " ");
// `text` without its trailing spaces.
std::string trimRight(std::string_view text);

}  // namespace pelidor::shell
