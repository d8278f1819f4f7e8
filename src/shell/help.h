// SPDX-License-Identifier: GPL-3.0-or-later
// Help on F1: the help screen that draws the page of the current topic and puts the screen back
// as it was.
#pragma once

#include "shell/help_topic.h"

namespace pelidor::shell {

struct Program;

// Shows the page of the current topic until a key is pressed (the key is used up), then puts
// back the grid, the cursor, the print position and colour as they were. The clock on the help
// screen runs; the screen's own clock catches up at its next tick. The key reader calls it
// only with a table of pages and a topic other than none.
void showHelp(Program& p);

}  // namespace pelidor::shell
