// SPDX-License-Identifier: GPL-3.0-or-later
// Key texts as the program sees them: empty when no key is waiting, one character for an
// ordinary key, or two characters (code 0, then the PC scan code) for a special key.
#pragma once

#include <string>

namespace pelidor::platform::keys {

inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";
inline const std::string kBackspace = "\b";
inline const std::string kTab = "\t";

inline std::string special(int scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

// PC scan codes of the special keys.
inline constexpr int kScanHome = 71;
inline constexpr int kScanUp = 72;
inline constexpr int kScanPageUp = 73;
inline constexpr int kScanLeft = 75;
inline constexpr int kScanRight = 77;
inline constexpr int kScanEnd = 79;
inline constexpr int kScanDown = 80;
inline constexpr int kScanPageDown = 81;
inline constexpr int kScanInsert = 82;
inline constexpr int kScanDelete = 83;
inline constexpr int kScanF1 = 59;  // F1 to F10 are 59 to 68

inline const std::string kHome = special(kScanHome);
inline const std::string kEnd = special(kScanEnd);
inline const std::string kLeft = special(kScanLeft);
inline const std::string kRight = special(kScanRight);
inline const std::string kDelete = special(kScanDelete);
inline const std::string kCtrlA = "\x01";
inline const std::string kF1 = special(kScanF1);

}  // namespace pelidor::platform::keys
