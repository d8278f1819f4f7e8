// SPDX-License-Identifier: GPL-3.0-or-later
// Failure conditions of the platform services, numbered as the program's recovery rules know
// them. Every platform operation that can fail returns a Condition; number 0 means success.
#pragma once

#include <string>

namespace pelidor::platform {

struct Condition {
  int number = 0;    // 0: no failure
  int sysError = 0;  // the operating system's errno behind it, when there is one
  explicit operator bool() const { return number != 0; }
};

namespace condition {
inline constexpr int deviceTimeout = 24;  // the printer does not take data in time
inline constexpr int deviceFault = 25;    // the printer command or device failed
inline constexpr int fileNotFound = 53;
inline constexpr int deviceIoError = 57;  // printer input/output error
inline constexpr int diskFull = 61;
inline constexpr int directoryFull = 67;      // no room for a new file
inline constexpr int deviceUnavailable = 68;  // the printer destination cannot be opened
inline constexpr int writeProtected = 70;
inline constexpr int driveNotReady = 71;
inline constexpr int fileAccessError = 75;  // any other failure of the file services
inline constexpr int badFileName = 64;
}  // namespace condition

// The system's plain-words name of a condition, for its report.
std::string conditionText(int number);

// The system's own report of a failure: the condition in words and the errno text.
std::string systemReport(Condition cond, int location);

}  // namespace pelidor::platform
