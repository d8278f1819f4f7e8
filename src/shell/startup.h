// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: machine identification, colours, the title screen, then the main menu.
#pragma once

#include "shell/program.h"

namespace pelidor::shell {

struct MachineIdentity {
  unsigned profile = 0;
  bool monochrome = false;
};

MachineIdentity identifyMachine(const platform::Firmware& fw);
ColourRoles chooseColours(unsigned profile, bool monochrome);
void showTitle(Program& p);

// Prepares the run (rule, texts, machine, colours), shows the title and runs the main menu
// until the program ends; ends by throwing ProgramEnd.
[[noreturn]] void startUp(Program& p);

// Runs the program and returns its exit status and report.
ProgramEnd runProgram(Program& p);

}  // namespace pelidor::shell
