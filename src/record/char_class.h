// SPDX-License-Identifier: GPL-3.0-or-later
// Which characters a field takes: the classes of the field editor, and the test import and
// check apply to a stored text field.
#pragma once

#include <string>

namespace pelidor::record {

// Which characters a field accepts.
// digits: digits and spaces; telephone: also the punctuation of a written number, ( ) - . / +
enum class CharClass { text, digits, telephone };

// A character a text field takes: letters, digits, spaces, the usual punctuation and the
// accented letters of code page 437.
bool isTextCharacter(unsigned char c);

// Whether a key belongs to a character class.
bool inCharClass(const std::string& key, CharClass charClass);

}  // namespace pelidor::record
