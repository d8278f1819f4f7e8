// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a whole: the main menu's table of commands.
#pragma once

#include "shell/program.h"

namespace pelidor {

// Fills in the commands the main menu dispatches to.
void installCommands(shell::Program& p);

}  // namespace pelidor
