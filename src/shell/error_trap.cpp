// SPDX-License-Identifier: GPL-3.0-or-later
// The error screen and the end of the program after an unexpected failure.
#include "shell/error_trap.h"

#include "shell/screen.h"

namespace pelidor::shell {
namespace {

// The system's own report, written from the print position, and the end of the program.
[[noreturn]] void systemEnd(Program& p, platform::Condition cond, int location) {
  std::string report = platform::systemReport(cond, location);
  printText(p, report, newline);
  p.platform.terminal->show(p.console());
  throw ProgramEnd{1, "pelidor: " + report};
}

}  // namespace

void installRule(Program& p, Rule rule) {
  p.rule = rule;
}

void removeRules(Program& p) {
  p.rule = Rule::none;
}

void errorTrap(Program& p, platform::Condition cond, int location) {
  clearScreen(p);
  setColour(p, p.colours.alert);
  locate(p, 7, 25);
  printText(p, std::string(29, '-'), newline);
  locate(p, 8, 25);
  printText(p, "ERROR", join);
  printNumber(p, cond.number, join);
  printText(p, "AT LOCATION", join);
  printNumber(p, location, newline);
  locate(p, 9, 25);
  printText(p, std::string(29, '-'), newline);
  beep(p);
  locate(p, 11, 1);
  setColour(p, kLightGrey);
  // Files are closed as the program ends (each open file closes itself).
  removeRules(p);
  systemEnd(p, cond, location);
}

void failure(Program& p, platform::Condition cond, int location) {
  if (p.rule == Rule::errorTrap) errorTrap(p, cond, location);
  removeRules(p);
  systemEnd(p, cond, location);
}

}  // namespace pelidor::shell
