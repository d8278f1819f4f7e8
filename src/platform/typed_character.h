// SPDX-License-Identifier: GPL-3.0-or-later
// What a character typed or pasted at the terminal gives the program: its code-page-437
// byte, or for a character the code page lacks its nearest letters (Ł gives L, œ gives oe),
// so that a field shows what it stores.
#pragma once

#include <string>

namespace pelidor::platform {

// The code-page-437 bytes for printable character `ch`, one key each; empty for a control
// character or one with no letters to stand for it.
std::string typedCharacter(char32_t ch);

}  // namespace pelidor::platform
