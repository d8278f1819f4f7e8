// SPDX-License-Identifier: GPL-3.0-or-later
// What the crash tests look at on a drive: the data files of a folder, byte for byte, and
// whether each of them is still a sound list. The checks read the record layout themselves,
// independently of the program's own record code.
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "datafile/select_files.h"
#include "support/test_program.h"

namespace pelidor::robustness {

inline constexpr std::size_t kRecord = 128;

// The files of a folder: the visible ones by name, and the names of hidden ones (a copy or a
// sort writes its new version under a hidden name before putting it in place).
struct Folder {
  std::map<std::string, std::string> files;
  std::vector<std::string> hidden;
};

inline Folder snapshot(const std::filesystem::path& folder) {
  Folder f;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name[0] == '.') {
      f.hidden.push_back(name);
    } else {
      f.files[name] = testing::readFileBytes(entry.path());
    }
  }
  std::sort(f.hidden.begin(), f.hidden.end());
  return f;
}

inline void restore(const std::filesystem::path& folder, const Folder& contents) {
  for (const auto& [name, bytes] : contents.files) testing::writeFileBytes(folder / name, bytes);
}

// Record n (from 1) of a list's bytes; what lies beyond the end reads as NULs.
inline std::string recordOf(const std::string& bytes, int n) {
  std::size_t at = static_cast<std::size_t>(n - 1) * kRecord;
  std::string record = at < bytes.size() ? bytes.substr(at, kRecord) : std::string();
  record.resize(kRecord, '\0');
  return record;
}

// The header's count of records: the 16-bit signed value at its start.
inline int countOf(const std::string& bytes) {
  std::string h = recordOf(bytes, 1);
  auto value = static_cast<std::uint16_t>(static_cast<unsigned char>(h[0]) |
                                          static_cast<unsigned char>(h[1]) << 8);
  return static_cast<std::int16_t>(value);
}

inline bool isDeleted(const std::string& record) {
  return record == std::string(kRecord, '\xF9');
}

// What is wrong with `bytes` as a data file (empty when nothing): the header must hold the
// program tag, a date, a known sort state and a count from 1 up to the records present; the
// entries it counts must each be a business or personal entry or a deleted one, and no entry
// may be there twice; a list said to be sorted by city must have its entries in the order of
// their city and state (the test lists spell their cities in capitals, without the
// abbreviations the sort spells out, so that this is the sort's own order). An empty file is a
// list that was never written.
inline std::string listProblems(const std::string& bytes) {
  if (bytes.empty()) return {};
  if (bytes.size() < kRecord) return "shorter than its header";
  std::string h = recordOf(bytes, 1);
  if (h.substr(116) != "PELIDOR 3.21") return "no program tag";
  std::string date = h.substr(19, 10);
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u}) {
    if (date[i] < '0' || date[i] > '9') return "no date: " + date;
  }
  std::string state = h.substr(3, 16);
  static const std::set<std::string> states = {std::string(1, '\0') + std::string(15, ' '),
                                               "NAME            ",
                                               "NAME: BUS.,PERS.",
                                               "ORGANIZATION    ",
                                               "CITY            ",
                                               "STATE/PROVINCE  ",
                                               "POSTAL CODE     ",
                                               "TELEPHONE NUMBER",
                                               "ID CODE         "};
  if (!states.count(state)) return "sort state '" + state + "'";
  int count = countOf(bytes);
  if (count < 1) return "count " + std::to_string(count);
  if (static_cast<std::size_t>(count) * kRecord > bytes.size()) {
    return "count " + std::to_string(count) + " beyond the " +
           std::to_string(bytes.size() / kRecord) + " records present";
  }
  std::set<std::string> seen;
  std::string lastPlace;
  for (int n = 2; n <= count; ++n) {
    std::string record = recordOf(bytes, n);
    if (isDeleted(record)) continue;
    if (record[0] != 'B' && record[0] != 'P') return "record " + std::to_string(n) + " damaged";
    if (!seen.insert(record.substr(0, 29)).second) {
      return "record " + std::to_string(n) + " is there twice: " + record.substr(1, 28);
    }
    std::string place = record.substr(74, 20);  // city, then state
    if (state.starts_with("CITY ") && place < lastPlace) {
      return "said to be sorted by city, but record " + std::to_string(n) + " is out of order";
    }
    lastPlace = place;
  }
  return {};
}

// Whether SELECT FILES takes the file NAME.PLD of `folder` as a list or as a new one: empty
// when it does, otherwise what the screen shows instead.
inline std::string selectFilesRefuses(const std::filesystem::path& folder,
                                      const std::string& name) {
  testing::TestProgram t;
  t.mapDrive('A', folder);
  t.type(name + "\r\r");
  t.run([](shell::Program& p) { datafile::selectFiles(p); });
  std::string row = t.row(10);
  if (row.find("' FOUND") != std::string::npos) return {};
  if (row.find("A new file will be created") != std::string::npos) return {};
  return row;
}

}  // namespace pelidor::robustness
