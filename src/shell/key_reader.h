// SPDX-License-Identifier: GPL-3.0-or-later
// The key readers that answer F1 with the help page, and the questions and footers that wait on
// them.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "shell/program.h"

namespace pelidor::shell {

// "Poll" reads once, "wait" loops until a key comes; "clock running" readers keep the clock on
// row 1 up to date and upper-case the key, "clock stopped" ones do neither. A poll waits until
// a key comes or the clock's next second begins, so that waiting costs no processor time; every
// reader first brings the terminal up to date.
// The poll and every reader built on it (the clock-running readers, the field editor) answer
// F1 with the help of p.helpTopic and then read on as if no key had come; so does
// waitKeyClockStopped, the reader of the pages of a listing. keyIfWaiting (screen.h), the
// reader of running work, hands F1 back as a key.

// The key pressed before the next clock second, or within `mostMs` when that is sooner, as
// typed, or empty.
std::string pollKeyClockStopped(Program& p, int mostMs = std::numeric_limits<int>::max());
// The key pressed before the next clock second, upper-cased, or empty after updating the clock.
std::string pollKeyClockRunning(Program& p);
// Waits for a key with the clock standing still; returns its first byte, as typed. F1 shows
// the help and waits on.
std::string waitKeyClockStopped(Program& p);
// Waits for a key with the clock running; returns it upper-cased.
std::string waitKeyClockRunning(Program& p);
// As waitKeyClockRunning, with the cursor shown at (row, column) while it waits.
std::string waitKeyClockRunningAt(Program& p, int row, int column);

// A one-key question whose prompt and default the caller has printed: the shown cursor waits
// at (row, column) with the clock running; Enter takes `byDefault`, a key of `accepted` is
// taken and echoed in colour 7, a key of `cancelKeys` writes a space over the default and
// cancels (nullopt); other keys are ignored. The cursor is hidden after the answer.
std::optional<char> answerOneKey(Program& p, int row, int column, char byDefault,
                                 std::string_view accepted, std::string_view cancelKeys);

// The standard footer: rule, action line, return line, then waits. Returns true when the
// letter of `keyText` was pressed (run again), false for Enter (back to the main menu).
bool choiceFooter(Program& p, int row, std::string_view actionText, std::string_view keyText);

}  // namespace pelidor::shell
