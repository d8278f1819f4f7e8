// SPDX-License-Identifier: GPL-3.0-or-later
// The field input editor: the one reader of typed answers. It draws a field of underscores and
// accepts the characters of the field's class up to its length, inserted at the cursor; Left,
// Right, Home (Ctrl+A where Home ends the field) and End move it, Backspace rubs out the
// character before it and Delete the one under it; Enter and Esc end the answer. In change
// mode the old value stays on show until the first character typed replaces it, or a moving or
// rubbing-out key takes it up for editing.
#pragma once

#include <string>

#include "record/char_class.h"
#include "shell/program.h"

namespace pelidor::shell {

// Reads a field at (row, column). Returns the characters typed (empty for a bare Enter), or
// the Esc text when Esc ended the field. Sets `homeRequested` when Home ended it (only with
// `homeEndsField`); in change mode it draws no underscores and sets `fileModified`.
std::string editField(Program& p, int row, int column, int maxLength,
                      record::CharClass charClass = record::CharClass::text);

// Reads an answer as a whole number: spaces are ignored; an empty answer, Esc or one without
// digits reads as 0.
long answerNumber(const std::string& answer);

}  // namespace pelidor::shell
