// SPDX-License-Identifier: GPL-3.0-or-later
// Data-file bytes built by hand from the record layout, independently of the program's own
// record code, for fixtures: a header record and entry records of 128 bytes each.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/layout.h"

namespace pelidor::testing {

struct FixtureHeader {
  int lastRecord = 1;
  std::string sortState;  // empty: unsorted (code 0 and 15 spaces)
  std::string lastUpdate = "03-05-1990";
  std::optional<std::string> description;  // nullopt: 55 NULs, never entered
  std::string programTag = "PELIDOR 3.21";
};

struct FixtureEntry {
  char nameMode = 'P';
  std::string name;  // as stored, e.g. "SMITH!JOHN!A.!JR.!DR."
  std::string organization;
  std::string street;
  std::string city;
  std::string state;
  std::string postalCode;
  std::string telephone;  // stored right-justified
  std::string idCode;
  std::string filler = std::string(8, ' ');
};

std::string headerBytes(const FixtureHeader& header);
std::string entryBytes(const FixtureEntry& entry);
// 128 bytes of code 249: an entry deleted by DELETE RECORDS.
std::string deletedBytes();
// A header with lastRecord = number of entries + 1, followed by the entries.
std::string pldFile(FixtureHeader header, const std::vector<std::string>& entryRecords);
// A list of `count` personal entries that fill most fields (PERSON1 to PERSONn, in
// Sacramento), sorted by name: the largest list the format holds has 32 766.
std::string sampleList(int count);

// Sets the count of a file's header, its first two bytes (low byte first), to `lastRecord`
// (-32768 to 65535; a negative count is stored as its two's complement).
void setLastRecord(std::string& bytes, int lastRecord);

// The first 128 bytes of `bytes` as a record, filled with NULs when there are fewer; and back.
record::Record recordOf(std::string_view bytes);
std::string bytesOf(const record::Record& record);

}  // namespace pelidor::testing
