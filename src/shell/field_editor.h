// The field input editor: the one reader of typed answers. It draws a field of underscores,
// accepts the characters of the field's class up to its length, and knows Backspace, Enter,
// Esc and Home. Typing always appends; Backspace removes the last character. In change mode the
// old value stays on show until the first character typed blanks it.
#pragma once

#include <string>

#include "record/char_class.h"
#include "shell/program.h"

namespace pelidor::shell {

// Reads a field at (row, column). Returns the characters typed (empty for a bare Enter), or
// the Esc text when Esc ended the field. Sets `homeRequested` when Home ended it; in change
// mode it draws no underscores and sets `fileModified`.
std::string editField(Program& p, int row, int column, int maxLength,
                      record::CharClass charClass = record::CharClass::text);

// Reads an answer as a whole number: spaces are ignored; an empty answer, Esc or one without
// digits reads as 0.
long answerNumber(const std::string& answer);

}  // namespace pelidor::shell
