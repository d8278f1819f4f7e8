// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a file the program is about to write a printout or an export into is one of its lists
// (or a file another program holds locked), so that no output ever lands over a list: lists
// are changed by the list commands alone.
#pragma once

#include <filesystem>
#include <string>

namespace pelidor::datafile {

// Why no output may be written at `target`, or empty when it may: "it is a list" for a file
// that reads as one of the program's data files or is named NAME.PLD (in any case, whether or
// not it exists yet), "it is a list in use" or "a program holds it locked" for a file that any
// program (this one included) holds a lock on. Devices and pipes are never lists; nothing is
// opened but a regular file, and that only to read its header.
std::string listAtOutput(const std::filesystem::path& target);

}  // namespace pelidor::datafile
