// Import: entries from comma-separated values appended to a data file, each field cleaned and
// checked exactly as the entry form of ADD RECORDS cleans and checks a typed answer. Nothing
// is written unless every row passes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "datafile/list_file.h"

namespace pelidor::tools {

struct RefusedRow {
  int line = 0;
  std::string reason;
};

struct ImportRows {
  // A fault of the whole text (its header row, its quoting): nothing can be imported.
  std::string error;
  std::vector<datafile::Record> records;  // the accepted rows as ADD RECORDS stores them
  std::vector<RefusedRow> refused;
  int rows = 0;  // data rows read
};

// Reads CSV text in UTF-8 with a header row naming its columns (the export's, or any of the
// names the man page lists, in any case and spacing).
ImportRows readImportRows(std::string_view csvText);

// The header of a list after `added` entries were appended to it, as ADD RECORDS leaves it
// (lastRecord, unsorted, today's date, reserved spaces, the program tag; the description
// kept). `old` is the list's header before, all NULs for a new file (`newFile`).
datafile::Record importedHeader(const datafile::Record& old, bool newFile, std::size_t added,
                                const std::string& today);

// `pelidor import`: returns the exit status.
int importCommand(const std::vector<std::string>& args);

}  // namespace pelidor::tools
