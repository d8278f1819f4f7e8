// SPDX-License-Identifier: GPL-3.0-or-later
// The frame, the clock, the terminal's key reads and the return footer.
#include "shell/screen.h"

#include "platform/cp437.h"
#include "shell/texts.h"

namespace pelidor::shell {
namespace {

constexpr int kRefreshMs = 16;  // the pace of screen updates during long computations

[[noreturn]] void hangUp() {
  throw ProgramEnd{129, {}};
}

std::string take(Program& p, const platform::KeyRead& read) {
  if (read.kind == platform::KeyRead::Kind::hangup) hangUp();
  (void)p;
  return read.kind == platform::KeyRead::Kind::key ? read.key : std::string{};
}

}  // namespace

void showTerminal(Program& p) {
  p.platform.terminal->show(p.console());
  p.lastShownMs = p.platform.clock->steadyMs();
}

std::string readKeyWithin(Program& p, int ms) {
  return take(p, p.platform.terminal->readKey(ms));
}

void beep(Program& p) {
  p.platform.terminal->beep();
}

std::string keyIfWaiting(Program& p) {
  if (p.platform.clock->steadyMs() - p.lastShownMs >= kRefreshMs) showTerminal(p);
  return take(p, p.platform.terminal->readKey(0));
}

void clearRow(Program& p, int row, End end) {
  locate(p, row, 1);
  printText(p, blankLine, end);
}

void clearRows(Program& p, int first, int last) {
  for (int row = first; row <= last; ++row) clearRow(p, row);
}

void pause(Program& p, int ms) {
  showTerminal(p);
  p.platform.clock->sleepMs(ms);
}

void showClock(Program& p) {
  // The TI Professional's short wait before each clock check is a few microseconds of
  // counting there; the idle read's own pause takes its place.
  std::string time = p.platform.clock->timeText();
  if (time == p.lastTimeSeen) return;
  p.lastTimeSeen = time;
  int hour = std::stoi(time.substr(0, 2));
  std::string suffix = " AM ";
  if (hour >= 12) {
    suffix = " PM ";
    if (hour > 12) hour -= 12;
  }
  if (hour == 0) hour = 12;
  p.clockText = std::to_string(hour) + time.substr(2, 6) + suffix;
  locate(p, 1, 69, hidden);
  setColour(p, p.colours.accent);
  printText(p, p.clockText, newline);
}

void drawFrame(Program& p) {
  clearScreen(p);
  showClock(p);
  locate(p, 1, 1);
  setColour(p, p.colours.accent);
  printText(p, p.selectedFile, join);
  tabTo(p, 69);
  printText(p, p.clockText, newline);
  setColour(p, kBlack, p.colours.accent);
}

void returnFooter(Program& p) {
  tabTo(p, 10);
  printText(p, "TO RETURN TO MAIN MENU", join);
  tabTo(p, 55);
  printText(p, p.enterKeyLabel, join);
}

std::string cp437(std::string_view utf8) {
  return platform::utf8ToCp437(utf8);
}

}  // namespace pelidor::shell
