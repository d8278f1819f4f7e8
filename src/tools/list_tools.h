// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line list tools, run without the terminal: `pelidor export`, `pelidor import`,
// `pelidor check` and `pelidor duplicates`. Their messages go to standard error, prefixed by the
// tool's name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelidor::tools {

// Whether `word` (the program's first argument) names a list tool.
bool isListTool(std::string_view word);
// Runs the tool named by args[0] with the rest of the arguments; returns the exit status:
// 0 done, 1 refused or failed, 2 bad usage.
int runListTool(const std::vector<std::string>& args);

// The paragraph of `pelidor --help` that names the tools.
std::string listToolsHelp();

}  // namespace pelidor::tools
