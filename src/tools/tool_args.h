// SPDX-License-Identifier: GPL-3.0-or-later
// What every list tool shares: the reading of its arguments, and its messages on standard
// error, prefixed by the tool's name, with outside text quoted safely.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pelidor::tools {

// The arguments of a tool: file names and options, with --name=value or --name value. Every
// tool takes --drive X=FOLDER, as often as needed, for the lists it is given by drive name.
struct ToolArgs {
  std::vector<std::string> files;
  std::map<std::string, std::string> options;  // "--format" -> "csv"
  std::set<std::string> flags;                 // options without a value: "--strict"
  std::vector<std::string> drives;             // each --drive X=FOLDER, in order
  bool help = false;
  std::string error;  // a bad option, for the usage message
};
ToolArgs parseToolArgs(const std::vector<std::string>& args,
                       const std::vector<std::string>& valueOptions,
                       const std::map<std::string, std::string>& shortNames = {},
                       const std::vector<std::string>& flagOptions = {});

// A text of a list, from code page 437, in UTF-8 between quotation marks, for a message:
// escaped and cut as shell::shownSafely does.
std::string inQuotes(std::string_view cp437);
// The same for a text from outside, in UTF-8 (or what passes for it).
std::string inQuotesUtf8(std::string_view utf8);

// "1 entry", "2 entries": the count with the word for it.
std::string plural(long n, std::string_view one, std::string_view many);

// Prints "pelidor TOOL: message" on standard error.
void toolMessage(std::string_view tool, std::string_view message);
// Prints the usage error and the hint to --help; returns 2.
int usageError(std::string_view tool, std::string_view message);

}  // namespace pelidor::tools
