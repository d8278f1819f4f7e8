// SPDX-License-Identifier: GPL-3.0-or-later
// Letters compared without their case and accents: every letter of code page 437 as its plain
// capital (é, è, ê, ë and É as E, ç as C, ñ as N, ü as U, a to z as A to Z), for the searches
// that ignore letter case and the sorts that take small letters as capitals.
#pragma once

#include <array>
#include <cstddef>

namespace pelidor::record {

namespace detail {
// The plain capital of every byte; a byte that is no letter, or has no plain form (the
// Greek letters, ß), stands for itself. æ goes with Æ.
constexpr std::array<unsigned char, 256> kPlainCapitals = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c);
  for (int c = 'a'; c <= 'z'; ++c) {
    table[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c - 'a' + 'A');
  }
  // Code page 437 from 128: Ç ü é â ä à å ç ê ë è ï î ì Ä Å É æ Æ ô ö ò û ù ÿ Ö Ü, then
  // 160: á í ó ú ñ Ñ.
  constexpr const char* accented = "CUEAAAACEEEIIIAAE\x92\x92OOOUUYOU";
  for (int i = 0; accented[i] != '\0'; ++i) {
    table[static_cast<std::size_t>(128 + i)] = static_cast<unsigned char>(accented[i]);
  }
  constexpr const char* acute = "AIOUNN";
  for (int i = 0; acute[i] != '\0'; ++i) {
    table[static_cast<std::size_t>(160 + i)] = static_cast<unsigned char>(acute[i]);
  }
  return table;
}();
}  // namespace detail

inline unsigned char plainCapital(unsigned char c) {
  return detail::kPlainCapitals[c];
}
inline char plainCapital(char c) {
  return static_cast<char>(detail::kPlainCapitals[static_cast<unsigned char>(c)]);
}

}  // namespace pelidor::record
