// SPDX-License-Identifier: GPL-3.0-or-later
// Text typed or brought in UTF-8, made into code-page-437 bytes for a list: characters the code
// page has are kept, the others become their nearest letters through the C library's iconv.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelidor::platform {

// Where `text` stops being valid UTF-8 (the offset of the first bad byte), or npos when all of
// it is valid. Overlong forms, surrogates (U+D800-U+DFFF), code points above U+10FFFF, stray
// continuation bytes and cut-off sequences are all invalid.
std::size_t invalidUtf8At(std::string_view text);

struct Cp437Text {
  std::string text;      // code-page-437 bytes
  bool changed = false;  // some character was transliterated (or had no form and became '?')
  bool valid = true;     // false: the input was not valid UTF-8 and `text` is empty
};

// Converts UTF-8 to code page 437. Characters the code page holds are kept as they are; every
// other one goes through iconv's //TRANSLIT (Ł -> L, ż -> z, € -> EUR, œ -> oe), and one it has
// no letters for becomes '?'. Control characters also become '?'.
Cp437Text transliterateToCp437(std::string_view utf8);

}  // namespace pelidor::platform
