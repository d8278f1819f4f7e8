// SPDX-License-Identifier: GPL-3.0-or-later
// Import: entries from comma-separated values or vCards appended to a data file, each field cleaned
// and checked exactly as the entry form of ADD RECORDS cleans and checks a typed answer. Nothing is
// written unless every row passes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/list_file.h"
#include "datafile/list_lock.h"
#include "tools/import_row.h"
#include "tools/list_path.h"

namespace pelidor::tools {

struct RefusedRow {
  int line = 0;
  std::string reason;
};

// Where the lines of a file of a folder brought to import begin, counted across the folder.
struct LineOrigin {
  int firstLine = 1;
  std::string file;
};

struct ImportRows {
  // A fault of the whole text (its header row, its quoting): nothing can be imported.
  std::string error;
  std::vector<record::Record> records;  // the accepted rows as ADD RECORDS stores them
  std::vector<int> recordLines;         // the line each of them begins on
  std::vector<std::string> recordUids;  // each one's vCard UID, empty when it has none
  std::vector<RefusedRow> refused;
  std::vector<RefusedRow> warnings;  // what was skipped or changed, by line
  int rows = 0;                      // data rows (or vCards) read
  std::string source;                // what the file was read as: "vCards", ...
  // With ImportOptions::keepRefused: the refused rows in the form they came in, each with its
  // reason (a table with its header row and a last column; vCards with a NOTE), to be mended
  // and imported again.
  std::string setAside;
  std::vector<LineOrigin> origins;  // for a folder: each card file's first line
};

// Reads a file brought to import, its kind told by its content: vCards (2.1, 3.0, 4.0), or a
// table separated by commas, semicolons or tabs with a header row naming its columns (the
// export's, or those of the common address-book exports, in any case and spacing). UTF-8 with
// or without a byte-order mark, or UTF-16 with one; any line ends.
//
// The file is read in blocks of `blockSize` bytes, each row made a record as it is read: only
// the records, the warnings and the refusals are kept.
constexpr std::size_t kImportBlockSize = 64 * 1024;
ImportRows readImportRows(std::string_view bytes, const ImportOptions& options = {},
                          std::size_t blockSize = kImportBlockSize);
// Fills `to` with up to `most` bytes of the file and returns how many; 0 at its end.
using ReadBlock = std::function<std::size_t(char* to, std::size_t most)>;
ImportRows readImportRows(const ReadBlock& read, const ImportOptions& options = {},
                          std::size_t blockSize = kImportBlockSize);

// The *.vcf files of a folder read as vCards, one after the other in the order of their names
// (import_folder.cpp); a file that holds no vCards is a fault of the whole folder.
ImportRows readFolderRows(const std::filesystem::path& folder, const ImportOptions& options);
// Where line `line` of what was read is: "FILE:LINE", with the card's own file for a folder.
std::string lineWhere(const ImportRows& rows, const std::string& shown, int line);

// The header of a list after `added` entries were appended to it, as ADD RECORDS leaves it
// (lastRecord, unsorted, today's date, reserved spaces, the program tag; the description
// kept). `old` is the list's header before, all NULs for a new file (`newFile`).
record::Record importedHeader(const record::Record& old, bool newFile, std::size_t added,
                              const std::string& today);

// import --update (import_update.cpp): the rows that are entries of the existing list already
// (by their vCard UID, else through the duplicates matcher) update them field by field, a row
// matching several is set aside, the others are added; the list, open and locked by `lock`, is
// replaced in one step. Returns the exit status.
int updateList(std::string_view tool, const std::string& shown, const ImportRows& rows,
               const std::string& listPath, bool dryRun, const PathList& list,
               datafile::ListLock& lock);

// How `pelidor import` is called, for its --help and `pelidor --help`.
inline constexpr std::string_view kImportUsage =
    "pelidor import [--strict] [--dry-run] [--update] [--encoding NAME] [--refused FILE] "
    "FILE FILE.PLD";
// The exit status of an import that set rows aside (--refused) and imported the rest.
inline constexpr int kSomeSetAside = 3;
// `pelidor import`: returns the exit status.
int importCommand(const std::vector<std::string>& args);

}  // namespace pelidor::tools
