// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu: eleven options, in charge between commands.
#pragma once

#include "shell/program.h"

namespace pelidor::shell {

// Shows the menu, reads options and runs commands until option 11 ends the program.
[[noreturn]] void mainMenu(Program& p);

// The menu screen, drawn afresh after every command.
void drawMainMenu(Program& p);

}  // namespace pelidor::shell
