// SPDX-License-Identifier: GPL-3.0-or-later
// The data file (.PLD), its records laid out as record/layout.h says. ListFile is the open data
// file of a record command, with its one record buffer and the header values read when it was
// opened.
#pragma once

#include <string>

#include "datafile/list_lock.h"
#include "platform/disk.h"
#include "record/layout.h"
#include "shell/program.h"

namespace pelidor::datafile {

struct ListFile {
  std::string path;  // "A:NAME.PLD"
  ListLock lock;     // on the list while a command has it; outlasts the file's descriptor
  platform::DiskFile file;
  record::Record buffer{};
  int lastRecord = 1;         // from the header; 1 when it holds no entries
  int storedCount = 0;        // the header's count as stored
  bool damagedCount = false;  // the stored count is damage (see record::readStoredCount)
  std::string lastUpdate;     // MM-DD-YYYY; today when the stored date begins with code 0
  std::string sortState;      // the stored text up to its first pair of spaces
};

// Reads record 1 of an open file into the buffer and takes the header values from it, the
// count read against the records the file holds (record::readStoredCount): a count past them,
// or one below 1 while entries are present, is damage, not entries, so the list is taken to
// hold the records present, and damagedCount is set.
platform::Condition loadHeader(ListFile& file, const std::string& today);
// Derives lastRecord, lastUpdate and sortState from a header record read alone, as if the
// file held the records it counts: a count below 1 is a list without entries.
void readHeaderValues(const record::Record& headerRecord, const std::string& today, ListFile& file);

// Whole records between the file and the buffer; n >= 1. Reading past the end gives NULs.
platform::Condition tryReadRecord(ListFile& file, int n);
platform::Condition tryWriteRecord(ListFile& file, int n);
// The same under the recovery rule in force: a failure ends the program.
void readRecord(shell::Program& p, ListFile& file, int n);
void writeRecord(shell::Program& p, ListFile& file, int n);
// Flushes what was written to the disk itself.
void syncListFile(shell::Program& p, ListFile& file);

// Deletes the file when it was never written (its header still reads as 128 NULs); closes it.
void removeIfEmpty(shell::Program& p, ListFile& file);

// Opens the selected file, runs a record command on it, removes it when it stayed empty and
// closes it; the list is locked against other programs all the while. The main menu runs
// options 1 to 8 through this. Returns false, running nothing, when another program holds the
// list; when the name no longer names a file, or no longer names the list that was on the disk
// when it was selected, nothing runs and the selection is cleared.
bool withSelectedFile(shell::Program& p, shell::Command command);

// The open file of the record command under way.
ListFile& openFile(shell::Program& p);

namespace location {
inline constexpr int openSelected = 200;
inline constexpr int readRecord = 201;
inline constexpr int writeRecord = 202;
inline constexpr int removeEmpty = 203;
}  // namespace location

}  // namespace pelidor::datafile
