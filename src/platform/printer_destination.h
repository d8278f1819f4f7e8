// The printer destinations a user names with --printer or in the settings file, and the port
// each one is printed through: "|COMMAND" pipes each run to COMMAND, "pdf:PATH" draws each run
// into a PDF (PATH a file, or a folder for one file per run), anything else is a file or
// device path.
#pragma once

#include <memory>
#include <string>

#include "platform/printer_port.h"

namespace pelidor::platform {

// The port for a destination. `timeoutMs` is how long a device or a pipe may take no data
// before the send fails with device timeout; a regular file never times out.
std::unique_ptr<PrinterPort> makePrinterPort(const std::string& destination, int timeoutMs,
                                             PrinterOffset offset = {});

// Whether a destination names a PDF printout ("pdf:PATH"), and its PATH.
bool isPdfDestination(const std::string& destination, std::string* path = nullptr);

}  // namespace pelidor::platform
