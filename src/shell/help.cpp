// SPDX-License-Identifier: GPL-3.0-or-later
// The help screen.
#include "shell/help.h"

#include <algorithm>

#include "shell/program.h"
#include "shell/screen.h"
#include "shell/texts.h"

namespace pelidor::shell {

void showHelp(Program& p) {
  const HelpPage page = p.helpPages(p.helpTopic);
  platform::Console saved = p.console();
  const std::string savedTimeSeen = p.lastTimeSeen;
  const std::string savedClock = p.clockText;

  drawFrame(p);
  std::string title = " HELP: " + page.title + " ";
  locate(p, 1, std::max(1, 41 - static_cast<int>(title.size()) / 2));
  printText(p, title.substr(0, 56), join);
  setColour(p, p.colours.text, kBlack);
  int row = 3;
  for (const std::string& line : page.lines) {
    if (row > 3 + kHelpLines - 1) break;
    locate(p, row++, 2);
    printText(p, line.substr(0, 78), join);
  }
  locate(p, 23, 1);
  printText(p, ruleLine, join);
  locate(p, 24, 10);
  printText(p, "TO RETURN TO WHERE YOU WERE", join);
  tabTo(p, 55);
  printText(p, "PRESS ANY KEY", join);
  setCursor(p, false);

  // Waits with the clock running for any key; inside help F1 is an ordinary key that returns
  // like any other.
  for (;;) {
    showTerminal(p);
    if (!readKeyWithin(p, std::max(1, p.platform.clock->msToNextSecond())).empty()) break;
    showClock(p);
  }

  const std::uint64_t version = p.console().version;
  p.console() = saved;
  p.console().version = version + 1;
  p.lastTimeSeen = savedTimeSeen;
  p.clockText = savedClock;
}

}  // namespace pelidor::shell
