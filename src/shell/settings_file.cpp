// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the settings file.
#include "shell/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/home_folder.h"
#include "platform/printer_destination.h"
#include "record/text.h"
#include "shell/text.h"

namespace pelidor::shell {
namespace {

// A carriage return is not in this set, so applySettingsText takes it off itself.
constexpr std::string_view kSpaceOrTab = " \t";
constexpr std::size_t kShownPath = 200;  // the most of a file name a message shows

// The key in lower case with single spaces between its words.
std::string normalKey(std::string_view key) {
  std::string out;
  // Notes a blank that is still to be written. It goes out only when another character follows, so
  // blanks at either end vanish and a run of them becomes one: "  Drive \t A " gives "drive a".
  bool space = false;
  for (char c : key) {
    if (c == ' ' || c == '\t') {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    // Only A to Z are lowered, so the bytes of UTF-8 characters pass through unchanged whatever
    // the locale.
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

// One line as the command-line options it stands for, or what is wrong with it.
std::string noSetting(const std::string& key) {
  return "there is no setting \"" + shownSafely(key) + "\"";
}

// On success the returned text is empty and `args` holds what readOptions is to be given, so a
// setting passes through the same reading as an option. Empty `args` with no error is a valid
// result too.
std::string lineOptions(const std::string& key, const std::string& value, const std::string& home,
                        std::vector<std::string>& args) {
  // The blank before the letter is optional: "drive a" and "drivea" both leave "a". "drive" alone
  // leaves nothing and is refused. Only the length is tested here.
  if (key.rfind("drive", 0) == 0) {
    std::string letter = record::trim(key.substr(5), kSpaceOrTab);
    if (letter.size() != 1) return "a drive is set as drive X = FOLDER, X from A to J";
    letter = record::upcase(letter);
    // The home folder has to be put in before the letter is joined on, because in "A=~/lists" the
    // "~" no longer stands at the start.
    args = {"--drive", letter + "=" + platform::expandHome(value, home)};
    return {};
  }
  // This switch goes to readOptions without a value, so yes and no are settled here: yes gives the
  // bare option, no gives none. Unlike the key, the value is compared as typed, so "Yes" is
  // refused.
  if (key == "monochrome") {
    if (value == "yes" || value == "true" || value == "on" || value == "1") {
      args = {"--monochrome"};
    } else if (value == "no" || value == "false" || value == "off" || value == "0") {
      args = {};
    } else {
      return "monochrome takes yes or no, not " + shownSafely(value);
    }
    return {};
  }
  // Without this test these keys would be turned into options such as --help below.
  if (key == "help" || key == "version" || key == "h" || key.empty()) {
    return noSetting(key);
  }
  std::string option = "--";
  for (char c : key) option += c == ' ' ? '-' : c;
  // The value is an argument of its own, so blanks in it need no quoting.
  args = {option, option == "--printer" ? platform::expandDestinationHome(value, home)
                                        : platform::expandHome(value, home)};
  return {};
}

}  // namespace

std::filesystem::path settingsFilePath(const char* xdgConfigHome, const char* home) {
  std::filesystem::path base;
  // The test of the first character turns away an empty value as well as a relative path; both
  // fall through to the home folder.
  if (xdgConfigHome && xdgConfigHome[0] == '/') {
    base = xdgConfigHome;
  } else if (home && home[0] != '\0') {
    base = std::filesystem::path(home) / ".config";
  } else {
    return {};
  }
  return base / "pelidor" / "pelidor.conf";
}

std::filesystem::path dataFolderPath(const char* xdgDataHome, const char* home) {
  if (xdgDataHome && xdgDataHome[0] == '/') return std::filesystem::path(xdgDataHome) / "pelidor";
  if (home && home[0] != '\0') return std::filesystem::path(home) / ".local/share/pelidor";
  return {};
}

// Call this after the options and the settings have been read: a folder already named is kept and
// nothing is made on disk.
std::string settleDriveA(platform::Drives& drives, const char* xdgDataHome, const char* home) {
  std::string& driveA = drives.folders[0];
  if (!driveA.empty()) return {};
  std::filesystem::path folder = dataFolderPath(xdgDataHome, home);
  if (folder.empty()) return "drive A has no folder: HOME is not set; give --drive A=FOLDER";
  // With an error code the call reports a failure instead of throwing. A folder that exists
  // already is no error.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return "cannot make the folder of drive A, " + folder.string() + ": " + ec.message();
  driveA = folder.string();
  return {};
}

// Each line is applied as soon as it is read, so when a bad line ends the work, the settings of
// the lines before it are already in `settings`.
std::string applySettingsText(std::string_view text, std::string_view fileName,
                              const std::string& home, Settings& settings) {
  int number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // The last line may lack its newline.
    if (end == std::string_view::npos) end = text.size();
    std::string line = record::trim(text.substr(at, end - at), kSpaceOrTab);
    // A file with CR LF line ends leaves the CR here. The second trim removes blanks that stood
    // before it.
    if (!line.empty() && line.back() == '\r')
      line = record::trim(line.substr(0, line.size() - 1), kSpaceOrTab);
    at = end + 1;
    // Counted before blank lines and remarks are skipped, so that the number in a message matches
    // the line in an editor.
    ++number;
    if (line.empty() || line[0] == '#') continue;

    auto bad = [&](const std::string& what) {
      return shownSafely(fileName, kShownPath) + ":" + std::to_string(number) + ": " + what;
    };
    // The first = divides the line; later ones belong to the value. A # after the start of the
    // line is likewise part of the value.
    auto eq = line.find('=');
    if (eq == std::string::npos) return bad("expected a setting as key = value");
    std::string key = normalKey(line.substr(0, eq));
    std::string value = record::trim(line.substr(eq + 1), kSpaceOrTab);
    // One outer pair of quotes is dropped and the inside is not trimmed, so quotes keep blanks at
    // the ends of a value. The length test stops a lone quote from counting as both ends; ""
    // becomes empty and is refused below.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    if (key.empty()) return bad("no setting is named before the =");
    if (value.empty()) return bad(shownSafely(key) + " needs a value after the =");

    std::vector<std::string> args;
    if (std::string error = lineOptions(key, value, home, args); !error.empty()) {
      return bad(error);
    }
    if (OptionsOutcome read = readOptions(args, settings); !read.message.empty()) {
      // An unknown option is reported by the key as the file has it, not by the option name built
      // from it.
      if (read.unknown) return bad(noSetting(key));
      const std::string& error = read.message;
      // The options' own words, without the dashes of the command line.
      std::string words;
      for (std::size_t i = 0; i < error.size(); ++i) {
        // Dashes go only at the start of a word: "--printer" becomes "printer", while "a--b"
        // stays. This ++i and the loop's own skip the two characters.
        if (error.compare(i, 2, "--") == 0 && (i == 0 || error[i - 1] == ' ')) {
          ++i;
          continue;
        }
        words += error[i];
      }
      return bad(words);
    }
  }
  return {};
}

std::string readSettingsFile(const std::filesystem::path& path, const std::string& home,
                             Settings& settings) {
  std::string name = shownSafely(path.string(), kShownPath);
  // Opened without waiting, so that a named pipe at the name cannot hold up the start.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {};  // no settings file: nothing to read
    if (errno == EISDIR) return name + ": it is a folder";
    return name + ": " + std::strerror(errno);
  }
  struct stat st {};
  std::string text;
  std::string error;
  // The open descriptor is examined, not the path, so the file tested is the very one that is
  // read.
  if (::fstat(fd, &st) != 0) {
    error = std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    error = "it is a folder";
  } else if (!S_ISREG(st.st_mode)) {
    error = "it is not a regular file";
  } else {
    // At most one byte past the limit is read, whatever the file claims or grows to.
    char block[4096];
    // A file of exactly 65,536 bytes is accepted: the loop reads once more, gets 0 and ends.
    // Anything longer takes `text` over the limit, which ends the loop and is reported below.
    while (text.size() <= kMostSettingsBytes) {
      ssize_t n = ::read(fd, block, sizeof block);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error = std::strerror(errno);
      if (n <= 0) break;
      text.append(block, static_cast<std::size_t>(n));
    }
    if (error.empty() && text.size() > kMostSettingsBytes) {
      error = "it is larger than " + std::to_string(kMostSettingsBytes / 1024) +
              " KiB; a settings file is a few lines";
    }
  }
  ::close(fd);
  if (!error.empty()) return name + ": " + error;
  // The raw path is passed, not `name`: applySettingsText escapes it itself, and a second escaping
  // would double each backslash again.
  return applySettingsText(text, path.string(), home, settings);
}

}  // namespace pelidor::shell
