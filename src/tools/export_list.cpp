// SPDX-License-Identifier: GPL-3.0-or-later
// Export of a data file: the entries in readable form, their UIDs, and `pelidor export`.
#include "tools/export_list.h"

#include <uuid/uuid.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/cp437.h"
#include "present/record_format.h"
#include "record/text.h"
#include "tools/field_refusals.h"
#include "tools/list_names.h"
#include "tools/tool_args.h"

namespace pelidor::tools {
namespace {

using record::getField;
namespace fields = record::fields;

using record::trim;
using record::trimRight;

// Turns the stored records of a data file into readable UTF-8 entries and runs the export command
// on top of them. forEachEntry reads record by record, exportEntry converts one, and the
// exportStart, exportPiece and exportEnd calls wrap the results in the chosen format. The command
// feeds those pieces to the output one at a time, while exportText joins the same pieces in
// memory, so both follow one layout. UIDs are derived from the raw record and from a count of like
// entries seen so far, which makes them depend on reading in file order.
std::string utf8(std::string_view cp437) {
  return platform::cp437ToUtf8(cp437);
}

// The namespace of the program's entry UUIDs (a random UUID, fixed once and for all).
constexpr std::array<std::uint8_t, 16> kEntryNamespace = {
    0x08, 0xa1, 0x5a, 0xe5, 0x27, 0xeb, 0x4b, 0x92, 0x8a, 0x1d, 0x67, 0x32, 0x60, 0x01, 0x81, 0x5f};

// A name-based UUID (version 5) in its usual written form.
std::string uuidV5(std::string_view name) {
  // The result depends on nothing but the namespace and the name, so equal keys give equal UUIDs
  // on each run. Changing the namespace bytes would give every entry a new UID.
  uuid_t id;
  uuid_generate_sha1(id, kEntryNamespace.data(), name.data(), name.size());
  // 36 characters of the written form and the closing NUL.
  char text[37];
  uuid_unparse_lower(id, text);
  return text;
}

// What an entry's UID is made from: its name mode, name and organization.
std::string uidKey(const record::Record& record) {
  // Uses the fields as getField returns them, neither trimmed nor converted to UTF-8. Any change
  // to this key, even in its blanks, changes the UIDs of entries exported before.
  return getField(record, record::fields::nameMode) + getField(record, record::fields::name) +
         getField(record, record::fields::organization);
}

}  // namespace

// This list, kJsonKeys and exportColumns run in parallel, 15 items each in the same order. A
// column added to one has to be added to the others at the same place, because jsonEntry pairs key
// and value by index.
const std::vector<std::string_view> kColumnNames = {
    "Record",      "Kind",           "Name",        "Title",        "First name",
    "Middle name", "Last name",      "Suffix",      "Organization", "Street",
    "City",        "State/province", "Postal code", "Telephone",    "ID code"};
const std::vector<std::string_view> kJsonKeys = {
    "record",       "kind",   "name", "title", "firstName",  "middleName", "lastName", "suffix",
    "organization", "street", "city", "state", "postalCode", "telephone",  "idCode"};

std::vector<std::string> exportColumns(const ExportEntry& e) {
  // The number has to stay first: jsonEntry writes item 0 without quotes, as a JSON number, and
  // quotes all the rest.
  return {std::to_string(e.number),
          e.business ? "business" : "personal",
          e.name,
          e.parts.title,
          e.parts.first,
          e.parts.middle,
          e.parts.last,
          e.parts.suffix,
          e.organization,
          e.street,
          e.city,
          e.state,
          e.postalCode,
          e.telephone,
          e.idCode};
}

std::string entryUid(const record::Record& record, int occurrence) {
  std::string key = uidKey(record);
  // The first occurrence keeps the plain key and the second gets "#2" appended, so an entry's UID
  // does not change when a like one is added after it.
  if (occurrence > 1) key += "#" + std::to_string(occurrence);
  return uuidV5(key);
}

ExportEntry exportEntry(const record::Record& record, int number) {
  ExportEntry e;
  e.number = number;
  // Any other letter, or a blank, makes the entry a personal one.
  e.business = record[0] == 'B';
  std::string nameField = getField(record, record::fields::name);
  // A business name is shown as stored and `parts` stays empty. A personal name is split and put
  // in reading order first.
  if (e.business) {
    e.name = utf8(trimRight(nameField));
  } else {
    // Splitting and reordering work on the code page 437 text; conversion to UTF-8 comes last,
    // since one character may then take several bytes.
    record::PersonalName parts = record::splitPersonalName(nameField);
    e.name = utf8(trimRight(record::naturalOrderName(parts)));
    e.parts = {utf8(parts.title), utf8(parts.first), utf8(parts.middle), utf8(parts.last),
               utf8(parts.suffix)};
  }
  e.organization = utf8(trimRight(getField(record, record::fields::organization)));
  e.street = utf8(trimRight(getField(record, record::fields::street)));
  e.city = utf8(trimRight(getField(record, record::fields::city)));
  e.state = utf8(trimRight(getField(record, record::fields::state)));
  e.postalCode =
      utf8(trimRight(present::formatPostalCode(getField(record, record::fields::postalCode))));
  // Trimmed on both sides, unlike the other fields, so that blanks in front of the formatted
  // number do not show either.
  e.telephone = utf8(trim(present::formatPhone(getField(record, record::fields::telephone))));
  e.idCode = utf8(trimRight(getField(record, record::fields::idCode)));
  return e;
}

std::string forEachEntry(const PathList& list, bool withUids,
                         const std::function<void(const ExportEntry&)>& take, int& missing) {
  missing = 0;
  std::map<std::string, int> seen;  // entries alike in name mode, name and organization
  for (int n = 2; n <= list.lastRecord; ++n) {
    // With lastRecord 10 and presentRecords 7 the loop stops at n = 8 and reports 10 - 8 + 1 = 3
    // missing. The caller decides whether that is an error; the returned text stays empty.
    if (n > list.presentRecords) {
      // What reading past the end gives is NUL padding, not entries.
      missing = list.lastRecord - n + 1;
      break;
    }
    record::Record record;
    // Entries before the bad record have already gone to `take`, so a caller that writes as it
    // goes must discard its output on an error.
    if (std::string error = readRecord(list, n, record); !error.empty()) return error;
    // NULs are what a record cut short by the end of the file reads as (also once an import
    // has added entries after it): blanks, as in a new entry's filler.
    std::replace(record.begin(), record.end(), static_cast<unsigned char>(0),
                 static_cast<unsigned char>(' '));
    if (record::isDeletedRecord(record)) continue;
    // Record 2 is the user's entry 1. Deleted records are passed over but still use up their
    // number.
    ExportEntry e = exportEntry(record, n - 1);
    // A key not yet in the map starts at 0, so the increment gives 1 for the first entry of its
    // kind. The key comes from the record after its NULs became blanks, so callers of entryUid
    // need the same replacement to get the same UID.
    if (withUids) e.uid = entryUid(record, ++seen[uidKey(record)]);
    take(e);
  }
  return {};
}

std::vector<ExportEntry> exportEntries(const PathList& list) {
  std::vector<ExportEntry> entries;
  int missing = 0;
  forEachEntry(
      list, true, [&](const ExportEntry& e) { entries.push_back(e); }, missing);
  return entries;
}

std::string exportStart(ExportFormat format) {
  // JSON has no start piece: its opening bracket comes with the first entry, or with exportEnd
  // when there is none.
  return format == ExportFormat::csv ? csvStart() : std::string();
}

std::string exportPiece(ExportFormat format, const ExportEntry& e, bool first) {
  return format == ExportFormat::csv     ? csvEntry(e)
         : format == ExportFormat::vcard ? vcardEntry(e)
                                         : jsonEntry(e, first);
}

std::string exportEnd(ExportFormat format, bool any) {
  return format == ExportFormat::json ? jsonEnd(any) : std::string();
}

std::string exportText(ExportFormat format, const std::vector<ExportEntry>& entries) {
  std::string out = exportStart(format);
  for (std::size_t i = 0; i < entries.size(); ++i) out += exportPiece(format, entries[i], i == 0);
  return out + exportEnd(format, !entries.empty());
}

std::string toCsv(const std::vector<ExportEntry>& entries) {
  return exportText(ExportFormat::csv, entries);
}
std::string toVcard(const std::vector<ExportEntry>& entries) {
  return exportText(ExportFormat::vcard, entries);
}
std::string toJson(const std::vector<ExportEntry>& entries) {
  return exportText(ExportFormat::json, entries);
}

namespace {

constexpr std::string_view kExportHelp =
    "Writes every entry of the list FILE.PLD that is not deleted, in file order, in UTF-8.\n"
    "\n"
    "  --format csv    comma-separated values with a header row (the default)\n"
    "  --format vcard  one vCard 3.0 per entry, for address books\n"
    "  --format json   an array of objects with the columns of the CSV\n"
    "  --format vdir   one vCard file UID.vcf per entry in the folder --output names, as\n"
    "                  vdirsyncer and khard keep an address book: a later export rewrites\n"
    "                  only the cards that changed and removes those it wrote for entries\n"
    "                  no longer in the list (no other file)\n"
    "  --output PATH   write to PATH instead of the standard output\n"
    "  --bom           begin the CSV with a UTF-8 byte-order mark, which Excel needs to read\n"
    "                  it as UTF-8 (LibreOffice: soffice --infilter=CSV:44,34,76 FILE)\n"
    "  --help          show this help and exit\n"
    "\n"
    "Exit status: 0 done; 1 the list could not be read, the output was not written, or the\n"
    "list's header counts records past the end of the file (they are left out); 2 bad usage.\n";

}  // namespace

int exportCommand(const std::vector<std::string>& args) {
  constexpr std::string_view tool = "export";
  ToolArgs a = parseToolArgs(args, {"--format", "--output"}, {{"-o", "--output"}}, {"--bom"});
  if (!a.error.empty()) return usageError(tool, a.error);
  if (a.help) {
    std::printf("Usage: %s\n%s", std::string(kExportUsage).c_str(),
                std::string(kExportHelp).c_str());
    return 0;
  }
  if (a.files.size() != 1) {
    return usageError(tool, a.files.empty() ? "no list file given" : "one list file only");
  }
  ExportFormat format = ExportFormat::csv;
  // Kept apart from `format`, which has no value for a folder of cards and stays csv in that case.
  // The --bom test below therefore has to look at both.
  bool vdir = false;
  if (auto f = a.options.find("--format"); f != a.options.end()) {
    if (f->second == "vdir") {
      vdir = true;
    } else if (f->second == "csv") {
      format = ExportFormat::csv;
    } else if (f->second == "vcard") {
      format = ExportFormat::vcard;
    } else if (f->second == "json") {
      format = ExportFormat::json;
    } else {
      return usageError(tool,
                        "--format takes csv, vcard, json or vdir, not " + shownName(f->second));
    }
  }
  const bool bom = a.flags.count("--bom") != 0;
  if (bom && (format != ExportFormat::csv || vdir)) {
    return usageError(tool, "--bom is for --format csv");
  }
  std::string output = a.options.count("--output") ? a.options["--output"] : "-";
  // Only an explicit empty value gets here, since leaving the option out gives "-", the standard
  // output.
  if (output.empty()) return usageError(tool, "--output needs a path");
  if (vdir && output == "-") return usageError(tool, "--format vdir needs --output FOLDER");

  PathList list;
  std::string file;
  if (std::string error = findList(a.files[0], a.drives, file); !error.empty()) {
    toolMessage(tool, "cannot read " + shownName(a.files[0]) + ": " + error);
    return 1;
  }
  datafile::ListLock lock;  // no program changes the list while it is read
  if (std::string error = openHeldList(file, list, ListAccess::read, lock); !error.empty()) {
    toolMessage(tool, "cannot read " + shownName(a.files[0]) + ": " + error +
                          (list.missing ? " " + lookedIn(file) : std::string()));
    return 1;
  }
  if (lock.inUse()) {
    toolMessage(tool, listInUse(shownName(file), "try again when it is done"));
    return 1;
  }
  if (!isDataFileList(list)) {
    toolMessage(tool, notADataFile(shownName(file), ""));
    return 1;
  }
  std::error_code ec;
  // An output that does not exist yet makes the comparison fail, which counts as not the same
  // file, and the export goes on.
  if (output != "-" && std::filesystem::equivalent(file, output, ec)) {
    toolMessage(tool, "the output " + shownName(output) + " is the list itself; nothing written");
    return 1;
  }
  // Branches off before Output is opened, because here `output` names a folder and exportVdir does
  // its own writing.
  if (vdir) return exportVdir(list, file, output);
  // Each entry is written as it is read, so a list of any length takes little memory.
  Output out;
  if (std::string error = out.open(output); !error.empty()) {
    toolMessage(tool, error);
    return 1;
  }
  // A spreadsheet that takes an 8-bit code page for CSV reads UTF-8 when this mark begins it.
  if (bom) out.put("\xEF\xBB\xBF");
  out.put(exportStart(format));
  bool any = false;
  int missing = 0;
  // UIDs are asked for only with vCards. CSV and JSON have no column for them, and without them
  // the map of names seen does not grow with the list.
  std::string readError = forEachEntry(
      list, format == ExportFormat::vcard,
      [&](const ExportEntry& e) {
        out.put(exportPiece(format, e, !any));
        any = true;
      },
      missing);
  // Part of the entries may have been put out already, so the output is abandoned and not
  // finished.
  if (!readError.empty()) {
    out.abandon();
    toolMessage(tool, "cannot read " + shownName(file) + ": " + readError);
    return 1;
  }
  out.put(exportEnd(format, any));
  // The put calls above are not checked one by one; a failure to write is reported here.
  if (std::string error = out.finish(); !error.empty()) {
    toolMessage(tool, error);
    return 1;
  }
  // Comes after finish, so the entries that are present have been exported even though the status
  // is 1. With lastRecord 10 and presentRecords 7 the message speaks of 9 entries, 6 records and 3
  // left out; the max keeps an empty file from showing -1.
  if (missing > 0) {
    toolMessage(tool,
                shownName(file) + ": the header counts " +
                    plural(list.lastRecord - 1, "entry", "entries") + " but the file holds only " +
                    plural(std::max(0, list.presentRecords - 1), "record", "records") +
                    " after it; the " + std::to_string(missing) + " past its end are left out");
    return 1;
  }
  return 0;
}

}  // namespace pelidor::tools
