// SPDX-License-Identifier: GPL-3.0-or-later
// Console operations as the screens call them, the frame of every screen with its clock, the
// terminal's key reads and the return footer.
#pragma once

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

// Brings the terminal up to date with the grid.
void showTerminal(Program& p);
// The key pressed within `ms` milliseconds, as typed, or empty; answers no F1 (the readers of
// key_reader.h do). A hang-up of the terminal ends the program.
std::string readKeyWithin(Program& p, int ms);
// The key already waiting, or empty, without any wait (sort, search, print loops that must not
// pause); the terminal is brought up to date at most every 16 ms. F1 comes back as a key.
std::string keyIfWaiting(Program& p);

// Shows the screen and lets `ms` milliseconds pass; keys pressed meanwhile stay waiting.
void pause(Program& p, int ms);

void drawFrame(Program& p);
void showClock(Program& p);
void returnFooter(Program& p);

// Shows text given in UTF-8 (box drawing and the like) as code page 437.
std::string cp437(std::string_view utf8);

}  // namespace pelidor::shell
