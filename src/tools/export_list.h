// SPDX-License-Identifier: GPL-3.0-or-later
// Export: the entries of a data file that are not deleted, in file order, as comma-separated
// values for spreadsheets, as vCards for address books, or as JSON. All text is converted from
// code page 437 to UTF-8; postal codes and telephone numbers appear as the program prints them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "record/layout.h"
#include "record/names.h"
#include "tools/list_path.h"

namespace pelidor::tools {

// One entry in readable form, every text in UTF-8 without the filling spaces.
struct ExportEntry {
  int number = 0;  // the user's record number
  bool business = false;
  std::string name;            // in reading order: DR. JOHN A. SMITH JR.
  record::PersonalName parts;  // personal names only
  std::string organization;
  std::string street;
  std::string city;
  std::string state;
  std::string postalCode;  // 95814-1234, K1A 0B1
  std::string telephone;   // (805) 555-1212, 555-1234
  std::string idCode;
  std::string uid;  // stable for the entry: see entryUid
};

// The entry of record `record`, numbered `number`, without its UID.
ExportEntry exportEntry(const record::Record& record, int number);

// Passes each entry of the file that is not deleted (records 2 to lastRecord) to `take`, in
// file order, with its UID when `withUids`. Records the header counts past the end of the file
// are left out and counted in `missing`. Returns an empty text or why the file could not be
// read.
std::string forEachEntry(const PathList& list, bool withUids,
                         const std::function<void(const ExportEntry&)>& take, int& missing);
// All of them at once, with their UIDs.
std::vector<ExportEntry> exportEntries(const PathList& list);

// A UID that stays the same for an entry from one export to the next, whatever happens to
// the other entries, the order of the file or the entry's address: a name-based UUID of the
// entry's name mode, name and organization. `occurrence` tells apart entries alike in these
// (1 for the first in the file, 2 for the next ...).
std::string entryUid(const record::Record& record, int occurrence);

enum class ExportFormat { csv, vcard, json };

// The column names of the CSV header row, which are also the keys of the JSON objects.
extern const std::vector<std::string_view> kColumnNames;
extern const std::vector<std::string_view> kJsonKeys;
// The fields of an entry in column order, the record number first.
std::vector<std::string> exportColumns(const ExportEntry& e);

// The three forms, each in a file of its own: export_csv.cpp, export_vcard.cpp,
// export_json.cpp. Each is written in pieces as the entries come: what comes before the first
// entry, one entry (`first` for the first), and what follows the last (`any` when there was
// one).
std::string csvStart();
std::string csvEntry(const ExportEntry& e);
std::string vcardEntry(const ExportEntry& e);
std::string jsonEntry(const ExportEntry& e, bool first);
std::string jsonEnd(bool any);

std::string exportStart(ExportFormat format);
std::string exportPiece(ExportFormat format, const ExportEntry& e, bool first);
std::string exportEnd(ExportFormat format, bool any);

// A whole export of `entries`.
std::string exportText(ExportFormat format, const std::vector<ExportEntry>& entries);
std::string toCsv(const std::vector<ExportEntry>& entries);
std::string toVcard(const std::vector<ExportEntry>& entries);
std::string toJson(const std::vector<ExportEntry>& entries);

// A text that a spreadsheet would take for a formula (it begins with =, +, - or @, possibly
// behind apostrophes) gets one apostrophe in front, which spreadsheets show as text and
// import takes away again.
std::string spreadsheetSafe(std::string_view value);

// A JSON string of a UTF-8 text, quoted and escaped.
std::string jsonString(std::string_view value);

// A vCard content line folded at 75 octets, never inside a UTF-8 character, with CRLF.
std::string foldLine(std::string_view line);
// Escapes a vCard text value: backslash, comma, semicolon and line breaks.
std::string vcardText(std::string_view value);

// How `pelidor export` is called, for its --help and `pelidor --help`.
inline constexpr std::string_view kExportUsage =
    "pelidor export FILE.PLD [--format csv|vcard|json|vdir] [--output PATH] [--bom]";
// The export into the folder `folder` of one vCard file per entry (export_vdir.cpp): returns the
// exit status.
int exportVdir(const PathList& list, const std::string& listPath, const std::string& folder);

// `pelidor export`: returns the exit status; messages go to standard error.
int exportCommand(const std::vector<std::string>& args);

}  // namespace pelidor::tools
