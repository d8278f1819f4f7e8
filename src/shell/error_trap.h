// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery rules. Exactly one rule is in force: the default error trap, which shows the error
// screen and ends the program, or the local rule of an operation with expected failures, which
// handles the conditions it knows where they are returned. A condition nobody handles goes to
// `failure`, which ends the program the way the rule in force says.
#pragma once

#include "platform/condition.h"
#include "shell/program.h"

namespace pelidor::shell {

void installRule(Program& p, Rule rule);
void removeRules(Program& p);

// The error screen; then the program ends with the system's report of the failure.
[[noreturn]] void errorTrap(Program& p, platform::Condition cond, int location);

// A failure the operation under way does not handle: under the default rule the error screen,
// under a local rule (or none) the system's own report alone. Either way the program ends.
[[noreturn]] void failure(Program& p, platform::Condition cond, int location);

// Locations of the guarded places, for the error screen and the report.
namespace location {
inline constexpr int startUp = 100;
inline constexpr int mainMenu = 110;
}  // namespace location

}  // namespace pelidor::shell
