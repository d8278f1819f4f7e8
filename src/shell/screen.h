// Console operations as the screens call them, the frame of every screen with its clock, key
// polling and the footers that end most commands.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/keys.h"
#include "shell/program.h"
#include "shell/text.h"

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

inline constexpr bool shown = true;
inline constexpr bool hidden = false;

void beep(Program& p);

// One key read that does not wait: empty when no key is waiting. Used by the loops that must
// not pause (sort, search, print); the terminal is brought up to date at most every 16 ms.
std::string readKey(Program& p);
// One key read for a loop that waits: the terminal is brought up to date, then the read waits
// a short slice (never past the next clock second) so that waiting costs no processor time.
std::string readKeyIdle(Program& p);
// Waits until a key is pressed and returns it, not upper-cased; the clock stands still.
std::string waitKey(Program& p);

// Shows the screen and lets `ms` milliseconds pass; keys pressed meanwhile stay waiting.
void pause(Program& p, int ms);

void drawFrame(Program& p);
void showClock(Program& p);
std::string pollKey(Program& p);
// Polls until a key arrives (the clock keeps running); with a position, the cursor is shown
// there while the program waits.
std::string waitForKey(Program& p);
std::string waitForKeyAt(Program& p, int row, int column);
void returnFooter(Program& p);
// The standard footer: rule, action line, return line, then waits. Returns true when the
// letter of `keyText` was pressed (run again), false for Enter (back to the main menu).
bool choiceFooter(Program& p, int row, std::string_view actionText, std::string_view keyText);

// Shows text given in UTF-8 (box drawing and the like) as code page 437.
std::string cp437(std::string_view utf8);

}  // namespace pelidor::shell
