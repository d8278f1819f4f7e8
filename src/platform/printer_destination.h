// SPDX-License-Identifier: GPL-3.0-or-later
// The printer destinations a user names with --printer or in the settings file, and the port
// each one is printed through: "|COMMAND" pipes each run to COMMAND, "pdf:PATH" draws each run
// into a PDF (PATH a file, or a folder for one file per run), "pdf:|COMMAND" pipes each run's
// PDF to COMMAND, anything else is a file or device path.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/printer_port.h"

namespace pelidor::platform {

// The port for a destination. `timeoutMs` is how long a device or a pipe may take no data
// before the send fails with device timeout; a regular file never times out.
std::unique_ptr<PrinterPort> makePrinterPort(const std::string& destination, int timeoutMs,
                                             PrinterOffset offset = {});

// Whether a destination names a PDF printout ("pdf:PATH"), and its PATH.
bool isPdfDestination(const std::string& destination, std::string* path = nullptr);

// A destination with "~" at the start of its path standing for `home`: a file or device path,
// or the path after "pdf:". A command is left as it is (its shell reads it).
std::string expandDestinationHome(const std::string& destination, std::string_view home);

}  // namespace pelidor::platform
