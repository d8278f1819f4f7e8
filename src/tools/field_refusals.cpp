// SPDX-License-Identifier: GPL-3.0-or-later
// The refusal sentences of the list tools.
#include "tools/field_refusals.h"

#include "platform/cp437.h"
#include "tools/tool_args.h"

namespace pelidor::tools {

std::string characterName(char32_t ch) {
  if (ch == U'\n' || ch == U'\r') return "a line break";
  if (ch == U'\t') return "a tab";
  // Line breaks and tabs lie below 32 too, so they are tested first; the rest get their decimal
  // code, so 27 gives "the control character 27".
  if (ch < 32 || ch == 127) return "the control character " + std::to_string(ch);
  std::string character;
  platform::appendUtf8(character, ch);
  return inQuotesUtf8(character);  // a C1 control shows escaped
}

std::string untakenCharacter(char32_t ch) {
  // U+0080 to U+009F reach the quoting branch of characterName, whose text does not say what they
  // are, so the sentence adds it.
  bool c1 = ch >= 0x80 && ch < 0xA0;
  return "holds " + characterName(ch) + (c1 ? ", a control character" : "") +
         ", which the entry form does not take";
}

std::string untakenStoredCharacter(unsigned char code) {
  // Below 32 code page 437 draws pictures; a field holds them as the control characters.
  bool control = code < 32 || code == 127;
  // Byte 9 goes on unconverted and is named "a tab"; byte 0x82 is converted first and is quoted as
  // é.
  return untakenCharacter(control ? code : platform::cp437ToUnicode(code));
}

std::string notStateCode(std::string_view value) {
  return inQuotes(value) + " is not a state or province code";
}

std::string notTelephoneDigits(std::string_view value) {
  return inQuotes(value) + " holds characters other than digits";
}

std::string notPostalCode(std::string_view value) {
  return inQuotes(value) +
         " is neither a ZIP code of 5 or 9 digits nor a Canadian postal code such as K1A 0B1";
}

std::string listInUse(std::string_view list, std::string_view nothing) {
  // `nothing` must not be empty here, or the sentence would end in a bare "; ".
  return std::string(list) + " is in use by another PELIDOR; " + std::string(nothing);
}

std::string notADataFile(std::string_view list, std::string_view nothing) {
  // An empty `nothing` drops the semicolon as well, leaving a sentence that only says what the
  // file is not.
  return std::string(list) + " is not a data file of this program" +
         (nothing.empty() ? "" : "; " + std::string(nothing));
}

}  // namespace pelidor::tools
