// SPDX-License-Identifier: GPL-3.0-or-later
// Everything outside the process, in one place: the console grid and the terminal that shows
// it, the clock, the firmware stand-ins, the drives and the printer port.
#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/firmware.h"
#include "platform/printer_port.h"
#include "platform/terminal.h"

namespace pelidor::platform {

struct Platform {
  Console console;
  std::unique_ptr<Terminal> terminal;
  std::unique_ptr<Clock> clock;
  Firmware firmware;
  Drives drives = defaultDrives();
  std::unique_ptr<PrinterPort> printer;
};

}  // namespace pelidor::platform
