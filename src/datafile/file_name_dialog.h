// SPDX-License-Identifier: GPL-3.0-or-later
// The two-step question for a data file shared by SELECT FILES and MANAGE FILES: a bare name
// of up to eight characters, then the drive it is on; and the check that an opened file is one
// of the program's data files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "record/layout.h"
#include "shell/program.h"

namespace pelidor::datafile {

// The text printed after a file's name when it is not a data file of this program.
inline constexpr std::string_view kNotADataFile =
    " found.  File is not a PELIDOR data file.  Operation aborted.";
// The name and that text at (row, 1) in the alert colour.
void showNotADataFile(shell::Program& p, int row, std::string_view name);

struct CheckedName {
  bool valid = false;
  std::string name;  // upper case, without ".PLD"
};

// Checks a typed name; an invalid one is reported from the print position the caller set.
CheckedName checkFileName(shell::Program& p, std::string_view typed);
// The same check without any screen output.
CheckedName checkFileNameQuietly(std::string_view typed);
void showInvalidFileName(shell::Program& p, std::string_view name);

// Waits for the drive letter at (row, column), where the caller has shown the default "A".
// Returns the letter, or nothing when Esc or the space bar cancelled (four rows blanked).
std::optional<char> askDrive(shell::Program& p, int row, int column);

// Whether record 1 of an opened file belongs to one of the program's data files: the program
// tag (or none yet), and a date unless the file is new.
bool isDataFileHeader(const record::Record& headerRecord, bool existedBefore);
// The same for an opened file of `size` bytes with that record 1. An existing file shorter than
// one record is never a data file: every list starts with a whole header, and the NULs read
// past the end of a short file would pass for the tag of an unwritten one.
bool isDataFile(const record::Record& headerRecord, std::uint64_t size, bool existedBefore);

}  // namespace pelidor::datafile
