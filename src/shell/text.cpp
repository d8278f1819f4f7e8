// Upper-casing, trimming, and escaping outside data for messages.
#include "shell/text.h"

namespace pelidor::shell {

std::string upcase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upcase(c);
  return out;
}

std::string trim(std::string_view text, std::string_view blanks) {
  auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(blanks);
  return std::string(text.substr(first, last - first + 1));
}

std::string trimRight(std::string_view text) {
  auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string{} : std::string(text.substr(0, last + 1));
}

namespace {

// The length of the valid UTF-8 character at the start of `text` (1 to 4), or 0 when its first
// byte does not begin one: overlong forms, surrogates and code points above U+10FFFF are not
// valid.
std::size_t utf8Length(std::string_view text, char32_t& code) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char b = byte(0);
  if (b < 0x80) {
    code = b;
    return 1;
  }
  std::size_t length = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0 || text.size() < length) return 0;
  code = b & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string shownSafely(std::string_view text, std::size_t most) {
  constexpr std::string_view hex = "0123456789abcdef";
  std::string out;
  std::size_t shown = 0;  // characters in `out`
  while (!text.empty()) {
    char32_t code = 0;
    std::size_t length = utf8Length(text, code);
    std::string piece;
    std::size_t width = 1;
    bool control = code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0);
    if (length == 0 || control) {
      // Every byte of it escaped: an invalid byte alone, a control character whole.
      std::size_t bytes = length == 0 ? 1 : length;
      for (std::size_t i = 0; i < bytes; ++i) {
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
