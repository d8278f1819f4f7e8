// SPDX-License-Identifier: GPL-3.0-or-later
// Counts how often the idle main menu brings the terminal up to date and reads the keyboard
// while a minute passes without a key (on the headless platform with its fixed clock).
#include <cstdio>

#include "support/test_program.h"

int main() {
  pelidor::testing::TestProgram t;
  t.pause(60'000).type("11\r");
  t.runMenu();
  // Every read that comes back empty ends a wait; 60 clock seconds should end 60 of them.
  std::printf(
      "one idle minute at the main menu: %d screen updates, %llu empty key reads for 60 clock "
      "ticks (%llu between ticks)\n",
      t.terminal().shows, static_cast<unsigned long long>(t.terminal().lookups),
      static_cast<unsigned long long>(t.terminal().lookups > 60 ? t.terminal().lookups - 60 : 0));
  return 0;
}
