// SPDX-License-Identifier: GPL-3.0-or-later
// import --update: each incoming row that is an entry of the list already updates that entry
// field by field instead of adding it again. A vCard whose UID is the one the export gives an
// entry is that entry whatever else changed; any other row is the entry the duplicates matcher
// finds for it by the same name and address, or the same telephone and names that agree. A row
// that matches several entries is set aside; the others are added. The new list is put in place
// in one step, so that at any moment the list is the old one or the whole new one.
#include <cstdio>
#include <cstring>
#include <map>

#include "datafile/list_replacement.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/file_ops.h"
#include "platform/replace_file.h"
#include "record/names.h"
#include "record/text.h"
#include "tools/duplicate_matcher.h"
#include "tools/export_list.h"
#include "tools/import_list.h"
#include "tools/tool_args.h"

namespace pelidor::tools {
namespace {

using record::Record;
namespace fields = record::fields;

struct UpdatedField {
  std::string_view label;
  record::Field field;
};
constexpr UpdatedField kFields[] = {{"name", record::fields::name},
                                    {"organization", record::fields::organization},
                                    {"street", record::fields::street},
                                    {"city", record::fields::city},
                                    {"state/province", record::fields::state},
                                    {"postal code", record::fields::postalCode},
                                    {"telephone", record::fields::telephone},
                                    {"ID code", record::fields::idCode}};

std::string shownValue(const Record& r, record::Field f) {
  return inQuotes(record::trim(record::getField(r, f)));
}

std::string nameOf(const Record& r) {
  std::string name = record::getField(r, record::fields::name);
  if (r[0] != 'B') name = record::naturalOrderName(record::splitPersonalName(name));
  return platform::cp437ToUtf8(record::trim(name));
}

// Each field the row fills replaces the stored one; blank fields keep it. Returns the changes
// in words ("street "1 A ST" -> "2 B ST""), empty when the entry stays as it is.
std::vector<std::string> updateFields(Record& stored, const Record& row) {
  std::vector<std::string> changes;
  for (const UpdatedField& u : kFields) {
    const std::string value = record::getField(row, u.field);
    if (record::isBlank(value) || value == record::getField(stored, u.field)) continue;
    if (u.field.offset == record::fields::name.offset && stored[0] != row[0]) {
      changes.push_back("name mode " + std::string(1, static_cast<char>(stored[0])) + " -> " +
                        std::string(1, static_cast<char>(row[0])));
      stored[0] = row[0];
    }
    changes.push_back(std::string(u.label) + " " + shownValue(stored, u.field) + " -> " +
                      shownValue(row, u.field));
    std::copy(row.begin() + u.field.offset, row.begin() + u.field.offset + u.field.width,
              stored.begin() + u.field.offset);
  }
  return changes;
}

std::string joined(const std::vector<std::string>& parts, std::string_view between) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : std::string(between)) + p;
  return out;
}

}  // namespace

int updateList(std::string_view tool, const std::string& shown, const ImportRows& rows,
               const std::string& listPath, bool dryRun, const PathList& list,
               datafile::ListLock& lock) {
  const std::string listName = shownName(listPath);
  // The entries as they are, by their export's UIDs and by the matcher's keys.
  std::vector<Record> records;
  for (int n = 2; n <= list.lastRecord; ++n) {
    Record r;
    if (std::string error = readRecord(list, n, r); !error.empty()) {
      toolMessage(tool, "cannot read " + listName + ": " + error + "; nothing imported");
      return 1;
    }
    records.push_back(r);
  }
  std::map<std::string, int> byUid;  // UID -> index into records
  for (const ExportEntry& e : exportEntries(list)) byUid[e.uid] = e.number - 1;
  std::vector<MatchEntry> stored(records.size());
  MatchIndex index;
  // An entry brought back exactly as it is stored is that entry, even where the matcher has
  // no address or telephone to go by.
  std::map<std::string, std::vector<int>> byFields;
  for (std::size_t k = 0; k < records.size(); ++k) {
    if (record::isDeletedRecord(records[k])) continue;
    byFields[std::string(records[k].begin(), records[k].begin() + record::fields::filler.offset)]
        .push_back(static_cast<int>(k));
    stored[k] = matchEntry(records[k], 0, static_cast<int>(k + 1));
    index.add(stored[k], static_cast<int>(k));
  }

  std::vector<Record> added;
  int updated = 0, unchanged = 0, setAside = 0;
  std::vector<bool> touched(records.size(), false);
  for (std::size_t i = 0; i < rows.records.size(); ++i) {
    const Record& row = rows.records[i];
    const std::string where = lineWhere(rows, shown, rows.recordLines[i]);
    std::vector<int> matches;
    if (auto uid = byUid.find(i < rows.recordUids.size() ? rows.recordUids[i] : "");
        uid != byUid.end()) {
      matches.push_back(uid->second);
    } else if (auto same = byFields.find(
                   std::string(row.begin(), row.begin() + record::fields::filler.offset));
               same != byFields.end()) {
      matches = same->second;
    } else {
      const MatchEntry incoming = matchEntry(row, 1, 0);
      for (int k : index.candidates(incoming)) {
        const unsigned reasons = matchReasons(incoming, stored[static_cast<std::size_t>(k)], false);
        if (reasons & (kSameNameAndAddress | kSameTelephoneAndNames)) matches.push_back(k);
      }
    }
    if (matches.empty()) {
      added.push_back(row);
      if (dryRun) std::printf("%s: would add %s\n", where.c_str(), nameOf(row).c_str());
      continue;
    }
    if (matches.size() > 1) {
      std::vector<std::string> numbers;
      for (int k : matches) numbers.push_back(std::to_string(k + 1));
      std::fprintf(stderr, "%s: %s matches entries %s of %s; set aside\n", where.c_str(),
                   nameOf(row).c_str(), joined(numbers, ", ").c_str(), listName.c_str());
      ++setAside;
      continue;
    }
    const std::size_t k = static_cast<std::size_t>(matches[0]);
    std::vector<std::string> changes = updateFields(records[k], row);
    if (changes.empty()) {
      ++unchanged;
      continue;
    }
    ++updated;
    touched[k] = true;
    if (dryRun) {
      std::printf("%s: entry %zu, %s: %s\n", where.c_str(), k + 1, nameOf(records[k]).c_str(),
                  joined(changes, "; ").c_str());
    }
  }
  const int before = list.lastRecord - 1;
  if (before + static_cast<long>(added.size()) > kMostRecords - 1) {
    toolMessage(tool, listName + " holds " + std::to_string(before) +
                          " entries and can take at most " + std::to_string(kMostRecords - 1) +
                          "; nothing imported");
    return 1;
  }
  const std::string counts = plural(static_cast<long>(added.size()), "entry", "entries") +
                             " added, " + std::to_string(updated) + " updated, " +
                             std::to_string(unchanged) + " unchanged" +
                             (setAside ? ", " + std::to_string(setAside) + " set aside" : "");
  const std::string holds = plural(before + static_cast<long>(added.size()), "entry", "entries");
  if (dryRun) {
    std::printf("Would be %s in %s; it would hold %s. Nothing written (--dry-run).\n",
                counts.c_str(), listName.c_str(), holds.c_str());
    return setAside ? 1 : 0;
  }
  if (!added.empty() || updated > 0) {
    std::string bytes;
    if (std::string error = readBytes(list, 0, static_cast<std::size_t>(list.size), bytes);
        !error.empty()) {
      toolMessage(tool, "cannot read " + listName + ": " + error + "; nothing imported");
      return 1;
    }
    for (std::size_t k = 0; k < records.size(); ++k) {
      if (touched[k])
        std::memcpy(bytes.data() + (k + 1) * record::kRecordSize, records[k].data(),
                    record::kRecordSize);
    }
    const std::size_t end =
        (static_cast<std::size_t>(list.lastRecord) + added.size()) * record::kRecordSize;
    if (bytes.size() < end) bytes.resize(end, '\0');
    for (std::size_t a = 0; a < added.size(); ++a) {
      std::memcpy(
          bytes.data() + (static_cast<std::size_t>(list.lastRecord) + a) * record::kRecordSize,
          added[a].data(), record::kRecordSize);
    }
    platform::SystemClock clock;
    Record header = importedHeader(list.header, false, added.size(), clock.dateText());
    // A changed entry may change the order the list is sorted in.
    record::putLeft(header, record::header::sortState, record::unsortedState());
    record::putLeft(header, record::header::lastUpdate, clock.dateText());
    std::memcpy(bytes.data(), header.data(), record::kRecordSize);
    datafile::ListReplacement next;
    std::string error;
    if (int err = next.begin(listPath, list.permissions)) {
      error = std::strerror(err);
    } else if (int werr = platform::writeFully(next.work().fd(), bytes.data(), bytes.size(), 0)) {
      error = std::strerror(werr);
    } else if (platform::ReplaceFailure failed = next.commit(lock)) {
      error = std::strerror(failed.error);
    }
    if (!error.empty()) {
      toolMessage(tool, "cannot write " + listName + ": " + error + "; nothing imported");
      return 1;
    }
  }
  std::printf("%s: %s; it holds %s.\n", listName.c_str(), counts.c_str(), holds.c_str());
  return setAside ? 1 : 0;
}

}  // namespace pelidor::tools
