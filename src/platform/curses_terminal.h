// SPDX-License-Identifier: GPL-3.0-or-later
// The real terminal, through ncursesw: mirrors the console grid (code page 437 shown as
// Unicode, PC colours mapped to the terminal's), reads keys into the program's key texts, and
// restores the terminal on every way out. This is the only part of the program that knows
// curses.
#pragma once

#include <memory>
#include <string>

#include "platform/terminal.h"

namespace pelidor::platform {

class CursesTerminal final : public Terminal {
 public:
  // Takes over the terminal; on failure returns null and says why in `error`.
  static std::unique_ptr<CursesTerminal> open(std::string& error);
  ~CursesTerminal() override;

  KeyRead readKey(int waitMs) override;
  void show(const Console& con) override;
  void beep() override;
  bool hasColours() const override { return colours_ != 0; }

  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

 private:
  CursesTerminal() = default;
  void drawGrid(const Console& con);
  void drawTooSmall();
  void suspend();

  int colours_ = 0;  // 0 none, 8 or 16
  bool tooSmall_ = false;
  bool redrawAll_ = true;
  const Console* last_ = nullptr;
  unsigned long long lastVersion_ = 0;
  int idleErrors_ = 0;
  std::string pending_;  // the further letters of a transliterated character, one key each
};

// Puts the terminal back as it was; safe to call more than once and from any way out.
void restoreTerminal();

// SIGTERM, SIGHUP and SIGINT ask the program to stop at its next key read; crash signals
// restore the terminal and re-raise.
void installSignalHandlers();
// The signal that asked the program to stop, or 0.
int stopSignal();

}  // namespace pelidor::platform
