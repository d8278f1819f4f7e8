// SPDX-License-Identifier: GPL-3.0-or-later
// The sentences of the list tools' refusals, each written once: import says them of a value it
// would store, check of a value it finds stored, export and check --repair of a list.
#pragma once

#include <string>
#include <string_view>

namespace pelidor::tools {

// How a character is named: "a line break", "a tab", "the control character 1", or the
// character itself in quotation marks.
std::string characterName(char32_t ch);
// "holds a tab, which the entry form does not take" (of a stored or a given character).
std::string untakenCharacter(char32_t ch);
// The same for a byte of a stored field, in code page 437.
std::string untakenStoredCharacter(unsigned char code);

// Of a value given in code page 437, quoted in the sentence.
std::string notStateCode(std::string_view value);
std::string notTelephoneDigits(std::string_view value);
std::string notPostalCode(std::string_view value);

// Of a list, named as shownName names it; `nothing` says what was not done ("nothing imported").
std::string listInUse(std::string_view list, std::string_view nothing);
std::string notADataFile(std::string_view list, std::string_view nothing);

}  // namespace pelidor::tools
