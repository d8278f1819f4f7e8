// Console operations as the screens call them, the frame of every screen with its clock, key
// polling and the footers that end most commands.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/keys.h"
#include "shell/program.h"

namespace pelidor::shell {

using platform::End;
inline constexpr End newline = End::newline;
inline constexpr End join = End::join;
inline constexpr End zone = End::zone;

inline void clearScreen(Program& p) {
  platform::clearScreen(p.console());
}
inline void locate(Program& p, int row, int column) {
  platform::locate(p.console(), row, column);
}
inline void locate(Program& p, int row, int column, bool cursorShown) {
  platform::locate(p.console(), row, column, cursorShown);
}
inline void locateColumn(Program& p, int column, bool cursorShown) {
  platform::locateColumn(p.console(), column, cursorShown);
}
inline void setCursor(Program& p, bool shown) {
  platform::setCursor(p.console(), shown);
}
inline void setColour(Program& p, int fg) {
  platform::setColour(p.console(), fg);
}
inline void setColour(Program& p, int fg, int bg) {
  platform::setColour(p.console(), fg, bg);
}
inline void printText(Program& p, std::string_view text, End end) {
  platform::printText(p.console(), text, end);
}
inline void tabTo(Program& p, int column) {
  platform::tabTo(p.console(), column);
}
inline void printNumber(Program& p, long value, End end) {
  platform::printNumber(p.console(), value, end);
}
using platform::numberText;

// Blanks `row` from column 1 in the current colour. The print position is then pending at the
// end of the row (join), on column 1 of the next row (newline) or at the next row's second
// print zone (zone).
void clearRow(Program& p, int row, End end = join);
// Blanks rows `first` to `last` as clearRow does; the print position is left at the end of
// `last` (join).
void clearRows(Program& p, int first, int last);

inline constexpr bool shown = true;
inline constexpr bool hidden = false;

void beep(Program& p);

// The key readers. "Poll" reads once, "wait" loops until a key comes; "clock running" readers
// keep the clock on row 1 up to date and upper-case the key, "clock stopped" ones do neither.
// A poll waits until a key comes or the clock's next second begins, so that waiting costs no
// processor time; every reader but keyIfWaiting first brings the terminal up to date.
// The poll and every reader built on it (the clock-running readers, the field editor) answer
// F1 with the help of p.helpTopic and then read on as if no key had come; so does
// waitKeyClockStopped, the reader of the pages of a listing. keyIfWaiting, the reader of
// running work, hands F1 back as a key.

// The key already waiting, or empty, without any wait (sort, search, print loops that must not
// pause); the terminal is brought up to date at most every 16 ms.
std::string keyIfWaiting(Program& p);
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

// Shows the screen and lets `ms` milliseconds pass; keys pressed meanwhile stay waiting.
void pause(Program& p, int ms);

void drawFrame(Program& p);
void showClock(Program& p);
void returnFooter(Program& p);
// The standard footer: rule, action line, return line, then waits. Returns true when the
// letter of `keyText` was pressed (run again), false for Enter (back to the main menu).
bool choiceFooter(Program& p, int row, std::string_view actionText, std::string_view keyText);

// Shows text given in UTF-8 (box drawing and the like) as code page 437.
std::string cp437(std::string_view utf8);

}  // namespace pelidor::shell
