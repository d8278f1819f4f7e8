// SPDX-License-Identifier: GPL-3.0-or-later
// Escaping outside data for messages.
#include "shell/text.h"

#include "platform/cp437.h"

namespace pelidor::shell {

// Width counts characters as displayed, not bytes: a two-byte letter counts 1, an escaped byte 4.
std::string shownSafely(std::string_view text, std::size_t most) {
  constexpr std::string_view hex = "0123456789abcdef";
  std::string out;
  std::size_t shown = 0;  // characters in `out`
  while (!text.empty()) {
    char32_t code = 0;
    std::size_t length = platform::decodeUtf8(text, code);
    std::string piece;
    std::size_t width = 1;
    bool control = code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0);
    if (length == 0 || control) {
      // Every byte of it escaped: an invalid byte alone, a control character whole.
      std::size_t bytes = length == 0 ? 1 : length;
      for (std::size_t i = 0; i < bytes; ++i) {
        // Made unsigned first, since a negative char would give a wrong index into the hex digits.
        auto b = static_cast<unsigned char>(text[i]);
        piece += "\\x";
        piece += hex[b >> 4];
        piece += hex[b & 0x0F];
      }
      width = piece.size();
      length = bytes;
    } else if (code == '\\') {
      piece = "\\\\";
      width = 2;
    } else {
      piece = std::string(text.substr(0, length));
    }
    // Tested before appending, so an escape is never split. With a limit of 5, "abc" and an escape
    // byte need 3 + 4, giving "abc…"; the ellipsis comes on top of the limit.
    if (shown + width > most) {
      out += "\xE2\x80\xA6";  // …
      break;
    }
    out += piece;
    shown += width;
    text.remove_prefix(length);
  }
  return out;
}

}  // namespace pelidor::shell
