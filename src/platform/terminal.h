// SPDX-License-Identifier: GPL-3.0-or-later
// The boundary to the user's screen and keyboard. The console grid is the truth; a Terminal
// shows it and delivers keys. Backends: the real terminal (curses_terminal) and the headless
// one used by tests (headless).
#pragma once

#include <string>

#include "platform/console.h"

namespace pelidor::platform {

struct KeyRead {
  enum class Kind { key, none, hangup };
  Kind kind = Kind::none;
  std::string key;  // the key text when kind is key
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Waits at most `waitMs` milliseconds for a key; 0 only looks. A hangup means the user's
  // terminal is gone (window closed, end of input) or the program was asked to stop.
  virtual KeyRead readKey(int waitMs) = 0;
  // Brings the real screen up to date with the grid.
  virtual void show(const Console& con) = 0;
  virtual void beep() = 0;
  // Whether the terminal can show colours at all.
  virtual bool hasColours() const = 0;
};

}  // namespace pelidor::platform
