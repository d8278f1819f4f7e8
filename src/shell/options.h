// SPDX-License-Identifier: GPL-3.0-or-later
// The command line. Options only configure the platform layer: the drive folders, the printer
// destination and the machine the firmware stand-ins describe.
#pragma once

#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/firmware.h"
#include "platform/printer_port.h"

namespace pelidor::shell {

struct Settings {
  // The home folder that "~" stands for at the start of a drive folder or a printer
  // destination's path (empty: none).
  std::string home;
  // Drive A stays empty until it is named; the program then gives it the data folder
  // (settleDriveA).
  platform::Drives drives;
  std::string printer;  // empty: the default printer file
  int printerTimeoutMs = platform::kDefaultPrinterTimeoutMs;
  platform::PrinterOffset printerOffset;  // PDF printouts: the printer's own offset
  platform::MachineKind machine = platform::MachineKind::compatible;
  int model = 255;
  bool monochrome = false;
  bool help = false;
  bool version = false;
};

// What reading the options found: nothing wrong (an empty message), a bad option, or an
// argument that is no option at all.
struct OptionsOutcome {
  std::string message;   // one line, empty when every option was read
  bool unknown = false;  // the argument is no command or option
};
// Reads the options into `settings`.
OptionsOutcome readOptions(const std::vector<std::string>& args, Settings& settings);
// The same, as its message alone.
std::string parseOptions(const std::vector<std::string>& args, Settings& settings);
// "--name=value" split into the name (left in `arg`) and `value`; false, and `arg` untouched,
// for any other argument.
bool splitLongOption(std::string& arg, std::string& value);

std::string usageText();
std::string versionText();

}  // namespace pelidor::shell
