// SPDX-License-Identifier: GPL-3.0-or-later
// The characters each class of field takes.
#include "record/char_class.h"

#include <string_view>

#include "record/telephone.h"

namespace pelidor::record {

// Tests one byte at a time against the set its field allows, with the text set as the fallback for
// a class that is neither digits nor telephone. Codes 169 to 172, 176 to 223 and 239 upward are
// refused, as are control codes.
bool isTextCharacter(unsigned char c) {
  if (c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
    return true;
  }
  if (std::string_view("!#$%&'()*+,-./:;=?^_~@\"`").find(static_cast<char>(c)) !=
      std::string_view::npos) {
    return true;
  }
  return (c >= 128 && c <= 168) || (c >= 173 && c <= 175) || (c >= 224 && c <= 238);
}

bool inCharClass(const std::string& key, CharClass charClass) {
  // An empty key or one of several bytes belongs to no class.
  if (key.size() != 1) return false;
  auto c = static_cast<unsigned char>(key[0]);
  if (charClass == CharClass::digits) return c == ' ' || (c >= '0' && c <= '9');
  if (charClass == CharClass::telephone) {
    return c == ' ' || c == '+' || (c >= '0' && c <= '9') ||
           kTelephonePunctuation.find(static_cast<char>(c)) != std::string_view::npos;
  }
  return isTextCharacter(c);
}

}  // namespace pelidor::record
