// SPDX-License-Identifier: GPL-3.0-or-later
// A typed character in code page 437.
#include "platform/typed_character.h"

#include "platform/cp437.h"
#include "platform/transliterate.h"

namespace pelidor::platform {

std::string typedCharacter(char32_t ch) {
  if (ch < 32 || ch == 127) return "";
  int code = unicodeToCp437(ch);
  if (code >= 32) return std::string(1, static_cast<char>(code));
  // The PC's graphic forms of the control codes (a typed note gives code 13) are no keys: as
  // keys they would be Enter, Backspace, Esc ...
  if (code >= 0) return "";
  std::string utf8;
  appendUtf8(utf8, ch);
  Cp437Text letters = transliterateToCp437(utf8);
  // A "?" is what the transliteration gives a character without letters.
  if (!letters.valid || letters.text.empty() || letters.text == "?") return "";
  return letters.text;
}

}  // namespace pelidor::platform
