// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the printer port for a destination.
#include "platform/printer_destination.h"

#include "platform/home_folder.h"
#include "platform/pdf_printer.h"

namespace pelidor::platform {

bool isPdfDestination(const std::string& destination, std::string* path) {
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test; `path` is left untouched when it fails.
  if (destination.rfind("pdf:", 0) != 0) return false;
  if (path) *path = destination.substr(4);
  return true;
}

std::string expandDestinationHome(const std::string& destination, std::string_view home) {
  // The prefix comes off first because the "~" follows it: "pdf:~/a.pdf" is expanded as "~/a.pdf",
  // then gets "pdf:" back.
  if (std::string path; isPdfDestination(destination, &path)) {
    return "pdf:" + expandHome(path, home);
  }
  if (!destination.empty() && destination[0] == '|') return destination;
  return expandHome(destination, home);
}

std::unique_ptr<PrinterPort> makePrinterPort(const std::string& destination, int timeoutMs,
                                             PrinterOffset offset) {
  if (std::string pdfPath; isPdfDestination(destination, &pdfPath)) {
    PdfSettings settings;
    settings.offsetX = offset.x;
    settings.offsetY = offset.y;
    settings.stallMs = timeoutMs;
    // For "pdf:|lp" the path is "|lp", so the command passed on is "lp".
    if (!pdfPath.empty() && pdfPath[0] == '|') {
      return makePdfCommandPrinterPort(pdfPath.substr(1), settings, timeoutMs);
    }
    return makePdfPrinterPort(pdfPath, settings);
  }
  if (!destination.empty() && destination[0] == '|') {
    return std::make_unique<PipePrinter>(destination.substr(1), timeoutMs);
  }
  // An empty destination means the default file. The offset plays no part here or for a plain
  // pipe; only PDF settings carry it.
  return std::make_unique<FilePrinter>(destination.empty() ? kDefaultPrinterFile : destination,
                                       timeoutMs);
}

}  // namespace pelidor::platform
