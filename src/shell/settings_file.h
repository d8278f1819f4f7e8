// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: what a user would otherwise type on every start (the drive folders, the
// printer, the machine), one `key = value` a line, with the names of the options:
//
//   # my lists
//   drive A = ~/lists
//   printer = |lp -o raw
//   monochrome = yes
//
// Options given on the command line win over the file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "shell/options.h"

namespace pelidor::shell {

// $XDG_CONFIG_HOME/pelidor/pelidor.conf, or ~/.config/pelidor/pelidor.conf when that variable
// is unset, empty or not an absolute path; empty when there is no home folder either.
std::filesystem::path settingsFilePath(const char* xdgConfigHome, const char* home);

// $XDG_DATA_HOME/pelidor, or ~/.local/share/pelidor when that variable is unset, empty or not
// an absolute path: the folder of drive A unless the options or the settings name one. Empty
// when there is no home folder either.
std::filesystem::path dataFolderPath(const char* xdgDataHome, const char* home);

// Gives drive A the data folder when neither the options nor the settings file named it, and
// makes the folder when it is missing. Returns an empty text, or why drive A has no folder.
std::string settleDriveA(platform::Drives& drives, const char* xdgDataHome, const char* home);

// Applies the lines of a settings file to `settings`; "~" at the start of a value stands for
// `home`. Returns an empty text, or "FILE:LINE: what is wrong" for the first bad line.
std::string applySettingsText(std::string_view text, std::string_view fileName,
                              const std::string& home, Settings& settings);

// The most a settings file may hold: a few lines, with room to spare.
inline constexpr std::size_t kMostSettingsBytes = 64 * 1024;

// Reads the file at `path` when there is one (a missing file is no error). Only a regular file
// of at most kMostSettingsBytes is read; anything else (a folder, a named pipe, a device) is
// refused at once, without waiting on it.
std::string readSettingsFile(const std::filesystem::path& path, const std::string& home,
                             Settings& settings);

}  // namespace pelidor::shell
