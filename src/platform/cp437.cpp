// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 437 <-> Unicode.
#include "platform/cp437.h"

#include <array>

namespace pelidor::platform {
namespace {

// Converts between code-page-437 bytes and Unicode from one 256-entry table in which an entry's
// position is its code, so adding or dropping an entry would shift the characters after it. The
// byte to Unicode direction indexes the table; the reverse takes shortcuts for ASCII and a few
// look-alikes, then searches it. The two string conversions go character by character through
// these lookups, with appendUtf8 writing the UTF-8 bytes. decodeUtf8 stands apart: it checks one
// character strictly and returns its plain code point without consulting the table.
constexpr std::array<char32_t, 256> kTable = {
    U' ',      U'☺', U'☻',  U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○',  U'◙', U'♂', U'♀', U'♪', U'♫',
    U'☼',      U'►', U'◄',  U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑',  U'↓', U'→', U'←', U'∟', U'↔',
    U'▲',      U'▼', U' ',  U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',',
    U'-',      U'.', U'/',  U'0', U'1', U'2', U'3', U'4', U'5', U'6',  U'7', U'8', U'9', U':', U';',
    U'<',      U'=', U'>',  U'?', U'@', U'A', U'B', U'C', U'D', U'E',  U'F', U'G', U'H', U'I', U'J',
    U'K',      U'L', U'M',  U'N', U'O', U'P', U'Q', U'R', U'S', U'T',  U'U', U'V', U'W', U'X', U'Y',
    U'Z',      U'[', U'\\', U']', U'^', U'_', U'`', U'a', U'b', U'c',  U'd', U'e', U'f', U'g', U'h',
    U'i',      U'j', U'k',  U'l', U'm', U'n', U'o', U'p', U'q', U'r',  U's', U't', U'u', U'v', U'w',
    U'x',      U'y', U'z',  U'{', U'|', U'}', U'~', U'⌂', U'Ç', U'ü',  U'é', U'â', U'ä', U'à', U'å',
    U'ç',      U'ê', U'ë',  U'è', U'ï', U'î', U'ì', U'Ä', U'Å', U'É',  U'æ', U'Æ', U'ô', U'ö', U'ò',
    U'û',      U'ù', U'ÿ',  U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',  U'á', U'í', U'ó', U'ú', U'ñ',
    U'Ñ',      U'ª', U'º',  U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«',  U'»', U'░', U'▒', U'▓', U'│',
    U'┤',      U'╡', U'╢',  U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜',  U'╛', U'┐', U'└', U'┴', U'┬',
    U'├',      U'─', U'┼',  U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠',  U'═', U'╬', U'╧', U'╨', U'╤',
    U'╥',      U'╙', U'╘',  U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█',  U'▄', U'▌', U'▐', U'▀', U'α',
    U'ß',      U'Γ', U'π',  U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω',  U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡',      U'±', U'≥',  U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙',  U'·', U'√', U'ⁿ', U'²', U'■',
    U'\u00A0',
};

}  // namespace

char32_t cp437ToUnicode(unsigned char code) {
  return kTable[code];
}

// Printable ASCII is the same in both sets and skips the search. Control characters such as line
// feed give -1, because the table holds graphic forms at codes 1 to 31.
int unicodeToCp437(char32_t ch) {
  if (ch >= 32 && ch < 127) return static_cast<int>(ch);
  if (ch == 0) return 0;
  // Common equivalents typed on today's keyboards for the few forms the table lacks.
  if (ch == U'β') return 225;
  // Greek mu is a different code point from the micro sign in the table, so the search alone would
  // miss it.
  if (ch == U'μ') return 230;
  if (ch == U'Ω') return 234;
  for (int code = 128; code < 256; ++code) {
    if (kTable[static_cast<std::size_t>(code)] == ch) return code;
  }
  // Starts at 1 because entry 0 is a plain space, which was already answered as 32.
  for (int code = 1; code < 32; ++code) {
    if (kTable[static_cast<std::size_t>(code)] == ch) return code;
  }
  // Code 127 lies outside both search ranges.
  if (ch == U'⌂') return 127;
  return -1;
}

// Puts the length in the first byte and six bits in each further byte: U+263A becomes E2 98 BA.
void appendUtf8(std::string& out, char32_t ch) {
  auto put = [&out](unsigned v) { out.push_back(static_cast<char>(v)); };
  if (ch < 0x80) {
    put(ch);
  } else if (ch < 0x800) {
    put(0xC0 | (ch >> 6));
    put(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    put(0xE0 | (ch >> 12));
    put(0x80 | ((ch >> 6) & 0x3F));
    put(0x80 | (ch & 0x3F));
  } else {
    put(0xF0 | (ch >> 18));
    put(0x80 | ((ch >> 12) & 0x3F));
    put(0x80 | ((ch >> 6) & 0x3F));
    put(0x80 | (ch & 0x3F));
  }
}

std::string utf8ToCp437(std::string_view utf8) {
  std::string out;
  // Enough for the whole result, since each output byte uses up at least one input byte.
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    auto b = static_cast<unsigned char>(utf8[i]);
    char32_t ch = 0;
    std::size_t len = 1;
    if (b < 0x80) {
      ch = b;
    } else if ((b & 0xE0) == 0xC0) {
      ch = b & 0x1F;
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      ch = b & 0x0F;
      len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      ch = b & 0x07;
      len = 4;
    } else {
      out.push_back('?');
      ++i;
      continue;
    }
    // A character cut off by the end of the text gives one '?' and ends the conversion, so the
    // loop below cannot read past the view.
    if (i + len > utf8.size()) {
      out.push_back('?');
      break;
    }
    bool valid = true;
    for (std::size_t k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) valid = false;
      ch = (ch << 6) | (c & 0x3F);
    }
    // After a bad sequence only the first byte is skipped, so E2 41 42 becomes "?AB" and the
    // letters survive.
    i += valid ? len : 1;
    int code = valid ? unicodeToCp437(ch) : -1;
    out.push_back(code < 0 ? '?' : static_cast<char>(code));
  }
  return out;
}

std::string cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) appendUtf8(out, cp437ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::size_t decodeUtf8(std::string_view text, char32_t& ch) {
  if (text.empty()) return 0;
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char b = byte(0);
  if (b < 0x80) {
    ch = b;
    return 1;
  }
  std::size_t length = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0 || text.size() < length) return 0;
  // Keeps the payload bits of the first byte: the mask is 1F, 0F or 07 for length 2, 3 or 4.
  ch = b & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    ch = (ch << 6) | (byte(i) & 0x3F);
  }
  // The smallest code point that needs each length, indexed by length. C0 80 decodes to 0, below
  // 0x80, and is refused as overlong.
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (ch < kLeast[length] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return 0;
  return length;
}

}  // namespace pelidor::platform
