// SPDX-License-Identifier: GPL-3.0-or-later
// Names and reports of failure conditions.
#include "platform/condition.h"

#include <cstring>

namespace pelidor::platform {

// Turns a condition number into fixed words, and builds from them the one-line report with the
// number, the location and, if known, the system's reason.
std::string conditionText(int number) {
  switch (number) {
    case condition::deviceTimeout:
      return "Device timeout";
    case condition::deviceFault:
      return "Device fault";
    case condition::fileNotFound:
      return "File not found";
    case condition::deviceIoError:
      return "Device I/O error";
    case condition::diskFull:
      return "Disk full";
    case condition::badFileName:
      return "Bad file name";
    case condition::directoryFull:
      return "Too many files";
    case condition::deviceUnavailable:
      return "Device unavailable";
    case condition::writeProtected:
      return "Permission denied";
    case condition::driveNotReady:
      return "Disk not ready";
    case condition::fileAccessError:
      return "Path/File access error";
    // Every number without a case ends here, including 0, which means success.
    default:
      return "Unprintable error";
  }
}

std::string systemReport(Condition cond, int location) {
  // Number 61 at location 120 gives "Disk full (condition 61) at location 120".
  std::string report = conditionText(cond.number) + " (condition " + std::to_string(cond.number) +
                       ") at location " + std::to_string(location);
  // A sysError of 0 means no errno was recorded, so no reason is appended.
  if (cond.sysError != 0) report += ": " + std::string(std::strerror(cond.sysError));
  return report;
}

}  // namespace pelidor::platform
