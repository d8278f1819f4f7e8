// SPDX-License-Identifier: GPL-3.0-or-later
// Check: whether a file is one of the program's data files, what it holds, and every field
// that the entry form could not have stored there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/list_path.h"

namespace pelidor::tools {

struct CheckReport {
  bool dataFile = false;
  int entries = 0;   // not deleted
  int deleted = 0;   // either deletion mark
  int trailing = 0;  // whole records beyond lastRecord, which every reader ignores
  std::vector<std::string> problems;
  std::string text;  // the report in plain words, one line each, as `check` prints it
};

// Checks the list read from the file called `name` (the name is used in the report).
CheckReport checkList(const PathList& list, std::string_view name);

// How `pelidor check` is called, for its --help and `pelidor --help`.
inline constexpr std::string_view kCheckUsage = "pelidor check [--repair] FILE.PLD";
// `pelidor check`: 0 when the file is a clean data file, 1 when problems were found or it
// could not be read, 2 for bad usage.
int checkCommand(const std::vector<std::string>& args);

}  // namespace pelidor::tools
