// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 437, the character set of every screen, data file and printout of the program,
// and its conversion to and from Unicode for the terminal and for texts written in UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelidor::platform {

// The Unicode character that code-page-437 byte `code` shows as. Codes 1-31 and 127 are the
// PC's graphic forms (☺, ♪, ⌂ ...); code 0 shows as a space.
char32_t cp437ToUnicode(unsigned char code);

// The code-page-437 byte for `ch`, or -1 when code page 437 has no such character.
int unicodeToCp437(char32_t ch);

// Converts UTF-8 text to code page 437; characters without a code-page-437 form become '?'.
std::string utf8ToCp437(std::string_view utf8);

// Converts code-page-437 bytes to UTF-8 (code 0 becomes a space).
std::string cp437ToUtf8(std::string_view cp437);

// Appends the UTF-8 form of one Unicode character.
void appendUtf8(std::string& out, char32_t ch);

// The length of the valid UTF-8 character at the start of `text` (1 to 4), with the character
// in `ch`; 0 when its first byte does not begin one: overlong forms, surrogates and code points
// above U+10FFFF are not valid.
std::size_t decodeUtf8(std::string_view text, char32_t& ch);

}  // namespace pelidor::platform
