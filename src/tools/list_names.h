// SPDX-License-Identifier: GPL-3.0-or-later
// A list as the list tools are given it: a path, or a name as the screens write it, a drive
// letter, a colon and the file (A:CLIENTS, b:old.pld), found through the same drive map as the
// screens: the tool's --drive options, the settings file, and drive A's data folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelidor::tools {

// Whether `given` is a drive name: a letter A to J, a colon, and a file name without a slash.
bool isDriveName(std::string_view given);

// Where the list `given` is: a path as it is; a drive name in the folder of its drive, the
// file matched without regard to case, with .PLD added to a name without an extension.
// `drives` are the tool's --drive options (X=FOLDER), over the settings file. Returns an empty
// text, or why the name leads nowhere (a bad --drive, a drive without a folder).
std::string findList(std::string_view given, const std::vector<std::string>& drives,
                     std::string& path);

// The folder a list at `path` was looked for in, as a full path, for a message on a list that
// is not there: "(looked in /home/ann/.local/share/pelidor)".
std::string lookedIn(const std::string& path);

}  // namespace pelidor::tools
