// SPDX-License-Identifier: GPL-3.0-or-later
// The duplicates tool: reading the lists, the report of the groups, and --delete.
#include "tools/duplicates_list.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "datafile/list_lock.h"
#include "datafile/list_replacement.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "platform/replace_file.h"
#include "shell/texts.h"
#include "tools/duplicate_matcher.h"
#include "tools/export_list.h"
#include "tools/list_names.h"
#include "tools/list_path.h"
#include "tools/tool_args.h"

namespace pelidor::tools {
namespace {

namespace fs = std::filesystem;
using record::Record;

// Finds likely duplicate entries across one or more lists and, on request, blanks out the surplus
// ones in each list. Each list is opened under a lock and its records copied into a LoadedList;
// the entries still in use then become one flat vector, and pairs, groups and deletion marks all
// refer to entries by their index in it. The whole report is built in a string and printed last.
// Deletion makes two passes, one checking that each backup name is free and one that writes the
// backup and then the changed list, both through writeVersion.
constexpr std::string_view tool = "duplicates";

constexpr std::string_view kDuplicatesHelp =
    "Finds the entries of the lists FILE.PLD ... that are likely one person or one\n"
    "organization at one address, within a list and across the lists, and prints each group:\n"
    "the list and record number of every entry, its name and address, and why they match.\n"
    "Names match whatever their case, accents, punctuation, title and degree, a first name\n"
    "against its initial or a common nickname (BOB and ROBERT), business names without INC,\n"
    "LLC, LTD, CORP ...; streets in the post office's standard form (123 North Main Street\n"
    "and 123 N MAIN ST), ZIP codes with or without their +4, telephone numbers with or\n"
    "without the area code. A JR. and a SR. are two people, and so are two units.\n"
    "\n"
    "  --household  also group people of the same last name at the same address\n"
    "  --json       print the groups as JSON\n"
    "  --delete     in each group, within each list, keep the entry with the most fields\n"
    "               filled (the first of equals) and mark the others deleted, as DELETE\n"
    "               RECORDS does; a copy of each list changed is kept as FILE.BAK first.\n"
    "               Entries are never deleted because of an entry of another list.\n"
    "\n"
    "Exit status: 0 done, whether or not duplicates were found; 1 a list could not be read\n"
    "or changed (then none is changed); 2 bad usage.\n";

// One list with its lock and its raw records. Deleted and blank records stay in `records`, because
// the position is what gives an entry its number.
struct LoadedList {
  std::string name;  // as given
  PathList list;
  // Outlives the loading step on purpose: the same lock is handed to writeVersion when the list is
  // replaced.
  datafile::ListLock lock;
  std::vector<Record> records;  // the entries: entry k is records[k - 1]
};

// Record 1 is the header, so entries start at record 2. The smaller of the header's count and what
// the file holds is the limit: with lastRecord 10 and presentRecords 7, records 2 to 7 are read
// and give entries 1 to 6. The first read error ends the loop and is returned; an empty text means
// success.
std::string readAll(LoadedList& l) {
  const int last = std::min(l.list.lastRecord, l.list.presentRecords);
  for (int n = 2; n <= last; ++n) {
    Record record;
    if (std::string error = readRecord(l.list, n, record); !error.empty()) return error;
    l.records.push_back(record);
  }
  return {};
}

// One entry as the report shows it.
std::string shownEntry(const ExportEntry& e) {
  // Empty parts leave no stray comma, so a full entry reads like "JOHN SMITH, 12 OAK ST, SALEM, OR
  // 97301 (555-1234)".
  std::string out = e.name;
  auto add = [&](const std::string& part) {
    if (!part.empty()) out += ", " + part;
  };
  add(e.street);
  add(e.city);
  std::string place = e.state;
  // State and postal code share one part with a space between them; without a state the postal
  // code stands alone.
  if (!e.postalCode.empty()) place += (place.empty() ? "" : " ") + e.postalCode;
  add(place);
  if (!e.telephone.empty()) out += " (" + e.telephone + ")";
  return out;
}

// Writes `bytes` as a new version of the list at `path` through the list's replacement door,
// locked by `lock` before it takes the name.
std::string writeVersion(const std::string& bytes, const fs::path& path, mode_t newMode,
                         platform::CommitTo to, datafile::ListLock& lock) {
  // The new content goes to a work file first, and only commit gives it the name. An error in
  // begin or writeFully therefore returns before `path` is replaced.
  datafile::ListReplacement next;
  if (int err = next.begin(path, newMode)) return std::strerror(err);
  if (int err = platform::writeFully(next.work().fd(), bytes.data(), bytes.size(), 0)) {
    return std::strerror(err);
  }
  if (platform::ReplaceFailure failed = next.commit(lock, to)) {
    // EEXIST gets plain words only where the caller asked for a new name, which is how the backup
    // is written; any other failure shows the system's text.
    return failed.error == EEXIST && to == platform::CommitTo::newNameOnly
               ? "it exists already"
               : std::strerror(failed.error);
  }
  return {};
}

}  // namespace

int duplicatesCommand(const std::vector<std::string>& args) {
  ToolArgs a = parseToolArgs(args, {}, {}, {"--household", "--json", "--delete"});
  if (!a.error.empty()) return usageError(tool, a.error);
  if (a.help) {
    std::printf("Usage: %s\n%s", std::string(kDuplicatesUsage).c_str(),
                std::string(kDuplicatesHelp).c_str());
    return 0;
  }
  if (a.files.empty()) return usageError(tool, "no list file given");
  const bool household = a.flags.count("--household") != 0;
  const bool json = a.flags.count("--json") != 0;
  const bool remove = a.flags.count("--delete") != 0;

  // Every list is read under its lock, held to the end; with --delete for writing.
  std::vector<std::unique_ptr<LoadedList>> lists;
  // The first list that fails any check ends the command, before a single pair is looked for and
  // before anything is written.
  for (const std::string& given : a.files) {
    std::string file;
    std::string error = findList(given, a.drives, file);
    auto l = std::make_unique<LoadedList>();
    l->name = file;
    const ListAccess access = remove ? ListAccess::write : ListAccess::read;
    // A failure of findList skips the opening and falls through to the same message below, so both
    // kinds of error are worded in one place.
    if (error.empty()) {
      error = openHeldList(file, l->list, access, l->lock);
      if (l->list.missing) error += " " + lookedIn(file);
    }
    if (!error.empty()) {
      toolMessage(tool, "cannot " + std::string(remove ? "open " : "read ") + shownName(given) +
                            ": " + error + (remove ? "; nothing deleted" : ""));
      return 1;
    }
    // A list held elsewhere is not reported through `error`, so it needs this test of its own
    // before the content is looked at.
    if (l->lock.inUse()) {
      toolMessage(tool,
                  shownName(file) + " is in use by another PELIDOR; try again when it is done");
      return 1;
    }
    if (!isDataFileList(l->list)) {
      toolMessage(tool, shownName(file) + " is not a data file of this program");
      return 1;
    }
    for (const auto& other : lists) {
      std::error_code ec;
      // Compares the files themselves and not the spelling of their paths, so a link to a list
      // already loaded is caught too. Loaded twice, every entry would face its own copy as a
      // duplicate. If the comparison itself fails it yields false and the list is taken as a
      // different one.
      if (fs::equivalent(other->name, file, ec)) {
        return usageError(tool, shownName(file) + " is given twice");
      }
    }
    if (error = readAll(*l); !error.empty()) {
      toolMessage(tool, "cannot read " + shownName(file) + ": " + error);
      return 1;
    }
    lists.push_back(std::move(l));
  }

  std::vector<MatchEntry> entries;
  for (std::size_t li = 0; li < lists.size(); ++li) {
    const std::vector<Record>& records = lists[li]->records;
    for (std::size_t k = 0; k < records.size(); ++k) {
      // Skipped records still count in the numbering: if entry 2 is deleted, entries[1] carries
      // number 3. Use MatchEntry::number, never the index, to get back to the record.
      if (record::isDeletedRecord(records[k]) || record::isAllNul(records[k])) continue;
      entries.push_back(matchEntry(records[k], static_cast<int>(li), static_cast<int>(k + 1)));
    }
  }
  const std::vector<MatchPair> pairs = matchingPairs(entries, household);
  const std::vector<DuplicateGroup> groups = groupPairs(entries.size(), pairs);

  // --delete: groups of the pairs within one list; in each, all but the fullest entry.
  std::vector<bool> deleted(entries.size(), false);
  if (remove) {
    // Grouped afresh from the pairs inside one list, not taken from `groups`. Two entries of list
    // 0 that each match only an entry of list 1 may be shown together, but they form no pair here
    // and neither is marked.
    std::vector<MatchPair> within;
    for (const MatchPair& p : pairs) {
      if (entries[static_cast<std::size_t>(p.a)].list ==
          entries[static_cast<std::size_t>(p.b)].list)
        within.push_back(p);
    }
    for (const DuplicateGroup& g : groupPairs(entries.size(), within)) {
      int keep = g.members.front();
      for (int m : g.members) {
        // Strictly greater, so the earlier member wins a tie: with 5, 7 and 7 filled fields the
        // second is kept, and the first and third are marked.
        if (entries[static_cast<std::size_t>(m)].filledFields >
            entries[static_cast<std::size_t>(keep)].filledFields)
          keep = m;
      }
      for (int m : g.members) deleted[static_cast<std::size_t>(m)] = m != keep;
    }
  }

  auto entryOf = [&](int m) {
    const MatchEntry& e = entries[static_cast<std::size_t>(m)];
    const LoadedList& l = *lists[static_cast<std::size_t>(e.list)];
    // Entry numbers start at 1 and the vector at 0, hence the minus one. The readable form is made
    // from the raw record only when an entry is shown.
    return exportEntry(l.records[static_cast<std::size_t>(e.number - 1)], e.number);
  };
  std::string out;
  if (json) {
    out = "{\"groups\": [";
    for (std::size_t g = 0; g < groups.size(); ++g) {
      out += g == 0 ? "\n  {" : ",\n  {";
      out += "\"reasons\": [";
      std::string reasons = reasonsText(groups[g].reasons);
      // Cuts the joined reasons at each "; " into separate JSON strings. For "A; B" the first
      // piece ends at 1 and `at` moves to 3; the second search finds nothing, so `end` becomes 4
      // and the loop stops. A reason containing "; " itself would be split in two.
      for (std::size_t at = 0; at < reasons.size();) {
        std::size_t end = reasons.find("; ", at);
        if (end == std::string::npos) end = reasons.size();
        if (at > 0) out += ", ";
        out += jsonString(reasons.substr(at, end - at));
        at = end == reasons.size() ? end : end + 2;
      }
      out += "], \"entries\": [";
      for (std::size_t i = 0; i < groups[g].members.size(); ++i) {
        const int m = groups[g].members[i];
        const ExportEntry e = entryOf(m);
        const LoadedList& l =
            *lists[static_cast<std::size_t>(entries[static_cast<std::size_t>(m)].list)];
        out += i == 0 ? "\n    {" : ",\n    {";
        out += "\"list\": " + jsonString(l.name) + ", \"record\": " + std::to_string(e.number) +
               ", \"name\": " + jsonString(e.name) + ", \"street\": " + jsonString(e.street) +
               ", \"city\": " + jsonString(e.city) + ", \"state\": " + jsonString(e.state) +
               ", \"postalCode\": " + jsonString(e.postalCode) +
               ", \"telephone\": " + jsonString(e.telephone);
        if (remove)
          out += std::string(", \"deleted\": ") +
                 (deleted[static_cast<std::size_t>(m)] ? "true" : "false");
        out += "}";
      }
      out += "]}";
    }
    // With no groups the bracket closes on the same line, giving {"groups": []}.
    out += groups.empty() ? "]}\n" : "\n]}\n";
  } else {
    for (std::size_t g = 0; g < groups.size(); ++g) {
      out += "Group " + std::to_string(g + 1) + ": " + reasonsText(groups[g].reasons) + "\n";
      for (int m : groups[g].members) {
        const LoadedList& l =
            *lists[static_cast<std::size_t>(entries[static_cast<std::size_t>(m)].list)];
        const ExportEntry e = entryOf(m);
        out += "  " + shownName(l.name) + " entry " + std::to_string(e.number) + ": " +
               shownEntry(e) + (deleted[static_cast<std::size_t>(m)] ? "  [deleted]" : "") + "\n";
      }
    }
    out += groups.empty()
               ? "No likely duplicates among " +
                     plural(static_cast<long>(entries.size()), "entry", "entries") + ".\n"
               : plural(static_cast<long>(groups.size()), "group", "groups") +
                     " of likely duplicates among " +
                     plural(static_cast<long>(entries.size()), "entry", "entries") + ".\n";
  }

  if (remove) {
    // The copies first: a list whose copy cannot be kept is not changed, nor is any other.
    std::vector<std::vector<int>> marked(lists.size());
    for (std::size_t m = 0; m < entries.size(); ++m) {
      if (deleted[m])
        marked[static_cast<std::size_t>(entries[m].list)].push_back(entries[m].number);
    }
    for (std::size_t li = 0; li < lists.size(); ++li) {
      if (marked[li].empty()) continue;
      const fs::path backup = backupPath(lists[li]->name);
      std::error_code ec;
      // symlink_status does not follow links, so even a link pointing nowhere counts as an
      // existing backup. All lists are checked before the first write, which is why the message
      // can say that nothing was deleted.
      if (fs::exists(fs::symlink_status(backup, ec))) {
        toolMessage(tool, shownName(backup.string()) +
                              " exists already; move it away first; nothing deleted");
        return 1;
      }
    }
    platform::SystemClock clock;
    // Read once, so all lists changed in one run carry the same date, even across midnight.
    const std::string today = clock.dateText();
    for (std::size_t li = 0; li < lists.size(); ++li) {
      if (marked[li].empty()) continue;
      LoadedList& l = *lists[li];
      const std::string shown = shownName(l.name);
      std::string bytes;
      // Takes the whole file and not just the counted records, so the backup is a full copy and
      // whatever follows the last entry survives the rewrite.
      if (std::string error = readBytes(l.list, 0, static_cast<std::size_t>(l.list.size), bytes);
          !error.empty()) {
        toolMessage(tool, "cannot read " + shown + ": " + error + "; nothing deleted in it");
        return 1;
      }
      const fs::path backup = backupPath(l.name);
      datafile::ListLock backupLock;
      // Must come before `bytes` is edited below, since the same buffer serves for the backup and
      // then for the new list. newNameOnly also refuses a backup name that was taken after the
      // check above.
      if (std::string error = writeVersion(bytes, backup, l.list.permissions,
                                           platform::CommitTo::newNameOnly, backupLock);
          !error.empty()) {
        toolMessage(tool, "cannot write " + shownName(backup.string()) + ": " + error +
                              "; nothing deleted in " + shown);
        return 1;
      }
      Record header = l.list.header;
      record::putLeft(header, record::header::lastUpdate, today);
      record::putLeft(header, record::header::programTag, shell::programTitle);
      std::copy(header.begin(), header.end(), bytes.begin());
      for (int number : marked[li]) {
        // The header fills the first record's space, so entry 3 starts at 3 * kRecordSize with no
        // minus one. Only bytes inside the record change; the file keeps its length and the other
        // entries their numbers.
        const std::size_t at = static_cast<std::size_t>(number) * record::kRecordSize;
        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                  bytes.begin() + static_cast<std::ptrdiff_t>(at + record::kRecordSize),
                  static_cast<char>(record::kDeletedByte));
      }
      // Through a symbolic link the file it names changes, and the link stays.
      std::error_code ec;
      fs::path target = fs::canonical(l.name, ec);
      if (ec) target = l.name;
      if (std::string error =
              writeVersion(bytes, target, l.list.permissions, platform::CommitTo::anyName, l.lock);
          !error.empty()) {
        toolMessage(tool, "cannot write " + shown + ": " + error + "; nothing deleted in it");
        return 1;
      }
      std::sort(marked[li].begin(), marked[li].end());
      std::string numbers;
      for (int number : marked[li])
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(number);
      std::string said =
          shown + ": deleted " + plural(static_cast<long>(marked[li].size()), "entry", "entries") +
          " (" + numbers + "); the old list is kept as " + shownName(backup.string()) + ".\n";
      // With --json standard output must stay one parseable document, so this notice goes to
      // standard error; otherwise it follows the report's summary line.
      if (json) {
        std::fputs(said.c_str(), stderr);
      } else {
        out += said;
      }
    }
  }
  std::fputs(out.c_str(), stdout);
  return 0;
}

}  // namespace pelidor::tools
