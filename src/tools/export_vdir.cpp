// SPDX-License-Identifier: GPL-3.0-or-later
// Export into a folder of vCards, one UID.vcf per entry, the layout vdirsyncer and khard keep
// an address book in. A later export of the same list into the same folder rewrites only the
// cards whose text changed and removes the cards it wrote earlier for entries no longer in the
// list; any other file of the folder is left alone. What it wrote is listed in the folder's
// .pelidor-vdir (the list's path, then one file name a line).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "platform/file_ops.h"
#include "platform/replace_file.h"
#include "tools/export_list.h"
#include "tools/tool_args.h"

namespace pelidor::tools {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kWrittenList = ".pelidor-vdir";

// Replaces (or creates) `path` with `text` in one step. Returns an empty text or why not.
std::string writeWhole(const fs::path& path, std::string_view text) {
  platform::Replacement next;
  if (int err = platform::beginReplacement(path, 0666, next)) return std::strerror(err);
  if (int err = platform::writeFully(next.work.fd(), text.data(), text.size(), 0)) {
    return std::strerror(err);
  }
  if (platform::ReplaceFailure failed = platform::commitReplacement(next)) {
    return std::strerror(failed.error);
  }
  return {};
}

// The text of the file at `path`, or nothing when there is none (or it cannot be read).
std::optional<std::string> readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string writtenListText(const std::string& list, const std::set<std::string>& names) {
  std::string text = list + "\n";
  for (const std::string& n : names) text += n + "\n";
  return text;
}

}  // namespace

int exportVdir(const PathList& list, const std::string& listPath, const std::string& folder) {
  constexpr std::string_view tool = "export";
  const std::string shown = shownName(folder);
  std::error_code ec;
  if (fs::exists(fs::symlink_status(folder, ec)) && !fs::is_directory(folder, ec)) {
    toolMessage(tool, shown + " is not a folder; nothing written");
    return 1;
  }
  if (!fs::exists(folder, ec) && (fs::create_directory(folder, ec), ec)) {
    toolMessage(tool, "cannot make the folder " + shown + ": " + ec.message());
    return 1;
  }
  const std::string listId = fs::absolute(listPath, ec).lexically_normal().string();

  // What an earlier export wrote here; it must have been of this list.
  const fs::path writtenPath = fs::path(folder) / kWrittenList;
  std::set<std::string> before;
  if (std::optional<std::string> text = readWhole(writtenPath)) {
    std::istringstream lines(*text);
    std::string line;
    std::getline(lines, line);
    if (line != listId) {
      toolMessage(tool, shown + " holds the export of another list (" + shownName(line) +
                            "); nothing written");
      return 1;
    }
    while (std::getline(lines, line)) {
      // Only plain names of cards: never a path out of the folder.
      if (line.find('/') == std::string::npos && line.size() > 4 && line[0] != '.' &&
          line.ends_with(".vcf"))
        before.insert(line);
    }
  }

  std::vector<ExportEntry> entries;
  int missing = 0;
  std::string readError = forEachEntry(
      list, true, [&](const ExportEntry& e) { entries.push_back(e); }, missing);
  if (!readError.empty()) {
    toolMessage(tool, "cannot read " + shownName(listPath) + ": " + readError);
    return 1;
  }
  std::set<std::string> now;
  for (const ExportEntry& e : entries) now.insert(e.uid + ".vcf");

  // The list of what is written names every card, old and new, until the cards are in
  // place: a run stopped midway leaves nothing it wrote unlisted.
  std::set<std::string> both = before;
  both.insert(now.begin(), now.end());
  if (both != before) {
    if (std::string error = writeWhole(writtenPath, writtenListText(listId, both));
        !error.empty()) {
      toolMessage(tool, "cannot write " + shownName(writtenPath.string()) + ": " + error);
      return 1;
    }
  }
  int written = 0, unchanged = 0, removed = 0;
  for (const ExportEntry& e : entries) {
    const fs::path card = fs::path(folder) / (e.uid + ".vcf");
    const std::string text = vcardEntry(e);
    if (readWhole(card) == text) {
      ++unchanged;
      continue;
    }
    if (std::string error = writeWhole(card, text); !error.empty()) {
      toolMessage(tool, "cannot write " + shownName(card.string()) + ": " + error);
      return 1;
    }
    ++written;
  }
  for (const std::string& name : before) {
    if (now.count(name) != 0) continue;
    const fs::path card = fs::path(folder) / name;
    if (platform::fileops::unlink(card.c_str()) == 0) {
      ++removed;
    } else if (errno != ENOENT) {
      toolMessage(tool, "cannot remove " + shownName(card.string()) + ": " + std::strerror(errno));
      return 1;
    }
  }
  if (removed > 0) platform::fileops::syncDirectoryOf((fs::path(folder) / "x").c_str());
  if (now != both) {
    if (std::string error = writeWhole(writtenPath, writtenListText(listId, now)); !error.empty()) {
      toolMessage(tool, "cannot write " + shownName(writtenPath.string()) + ": " + error);
      return 1;
    }
  }
  std::printf("%s: %s written, %d unchanged, %d removed.\n", shown.c_str(),
              plural(written, "card", "cards").c_str(), unchanged, removed);
  if (missing > 0) {
    toolMessage(tool, shownName(listPath) + ": the header counts records past the end of the " +
                          "file; the " + std::to_string(missing) + " past its end are left out");
    return 1;
  }
  return 0;
}

}  // namespace pelidor::tools
