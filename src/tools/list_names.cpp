// SPDX-License-Identifier: GPL-3.0-or-later
// Lists named by drive, as the screens name them, for the list tools.
#include "tools/list_names.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/cp437.h"
#include "platform/disk.h"
#include "shell/options.h"
#include "shell/settings_file.h"

namespace pelidor::tools {
namespace fs = std::filesystem;

bool isDriveName(std::string_view given) {
  platform::DataFileName name;
  return platform::parseDataFileName(given, name);
}

std::string findList(std::string_view given, const std::vector<std::string>& drives,
                     std::string& path) {
  platform::DataFileName name;
  // Text that does not parse as a drive name is taken as a path and handed back unchanged, before
  // any settings are read, so a bad settings file cannot stop a plain path.
  if (!platform::parseDataFileName(given, name)) {
    path = std::string(given);
    return {};
  }
  // The drive map the screens would have: the settings file, then the options over it.
  shell::Settings settings;
  const char* home = std::getenv("HOME");
  fs::path settingsPath = shell::settingsFilePath(std::getenv("XDG_CONFIG_HOME"), home);
  if (!settingsPath.empty()) {
    if (std::string error = shell::readSettingsFile(settingsPath, home ? home : "", settings);
        !error.empty()) {
      return error;
    }
  }
  // Applied after the settings file and in the order given, into the same settings; the first
  // option that does not parse ends the search with its error.
  for (const std::string& drive : drives) {
    if (std::string error = shell::parseOptions({"--drive", drive}, settings); !error.empty()) {
      return error;
    }
  }
  // Runs last, on the drive map that the file and the options have left.
  if (std::string error = shell::settleDriveA(settings.drives, std::getenv("XDG_DATA_HOME"), home);
      !error.empty()) {
    return error;
  }

  std::string file = name.file;
  // A dot anywhere in the name counts as an extension: CLIENTS becomes CLIENTS.PLD, while old.pld
  // stays as it is.
  if (file.find('.') == std::string::npos) file += ".PLD";
  std::string fullName = std::string(1, name.drive) + ":" + platform::utf8ToCp437(file);
  // The letter is the index, A giving 0 and C giving 2, so this relies on the parser yielding a
  // capital within the range of the drive table.
  const std::string& folder = settings.drives.folders[static_cast<std::size_t>(name.drive - 'A')];
  fs::path found;
  bool exists = false;
  // Only a failing condition is an error here. `exists` is not looked at, so a file that is not
  // there can still yield a path, and opening it is what reports it missing.
  if (platform::Condition c = platform::resolveDataFile(settings.drives, fullName, found, exists)) {
    std::string drive(1, name.drive);
    if (folder.empty()) {
      return "drive " + drive + " has no folder: give --drive " + drive + "=FOLDER, or set drive " +
             drive + " in the settings file";
    }
    return "drive " + drive + " is not ready: " + folder + ": " + std::strerror(c.sysError);
  }
  path = found.string();
  return {};
}

std::string lookedIn(const std::string& path) {
  std::error_code ec;
  // Made absolute before the parent is taken, since a bare file name has an empty parent; if that
  // fails, the parent of the path as given is shown.
  fs::path folder = fs::absolute(fs::path(path), ec).parent_path();
  return "(looked in " + (ec ? fs::path(path).parent_path() : folder).string() + ")";
}

}  // namespace pelidor::tools
