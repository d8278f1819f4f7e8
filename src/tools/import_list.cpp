// Import of comma-separated values into a data file.
#include "tools/import_list.h"

#include "datafile/list_lock.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "record/names.h"
#include "record/places.h"
#include "record/telephone.h"
#include "record/typed_text.h"
#include "shell/field_editor.h"
#include "shell/texts.h"
#include "tools/csv.h"
#include "tools/list_path.h"
#include "tools/list_tools.h"

namespace pelidor::tools {
namespace {

using datafile::Record;
namespace fields = datafile::fields;

enum Column {
  kRecordColumn,
  kKind,
  kName,
  kTitle,
  kFirst,
  kMiddle,
  kLast,
  kSuffix,
  kOrganization,
  kStreet,
  kCity,
  kState,
  kPostalCode,
  kTelephone,
  kIdCode,
  kColumnCount
};

// Header names, compared in lower case with everything but letters and digits left out.
const std::map<std::string, Column>& columnNames() {
  static const std::map<std::string, Column> names = {
      {"record", kRecordColumn},
      {"recordnumber", kRecordColumn},
      {"number", kRecordColumn},
      {"kind", kKind},
      {"namemode", kKind},
      {"type", kKind},
      {"name", kName},
      {"fullname", kName},
      {"title", kTitle},
      {"prefix", kTitle},
      {"first", kFirst},
      {"firstname", kFirst},
      {"givenname", kFirst},
      {"middle", kMiddle},
      {"middlename", kMiddle},
      {"last", kLast},
      {"lastname", kLast},
      {"surname", kLast},
      {"familyname", kLast},
      {"suffix", kSuffix},
      {"organization", kOrganization},
      {"organisation", kOrganization},
      {"company", kOrganization},
      {"street", kStreet},
      {"streetboxaddress", kStreet},
      {"streetaddress", kStreet},
      {"address", kStreet},
      {"city", kCity},
      {"state", kState},
      {"province", kState},
      {"stateprovince", kState},
      {"postalcode", kPostalCode},
      {"postcode", kPostalCode},
      {"zip", kPostalCode},
      {"zipcode", kPostalCode},
      {"telephone", kTelephone},
      {"telephonenumber", kTelephone},
      {"phone", kTelephone},
      {"phonenumber", kTelephone},
      {"idcode", kIdCode},
      {"id", kIdCode},
  };
  return names;
}

std::string normalName(std::string_view header) {
  std::string out;
  for (char c : header) {
    if (c >= 'A' && c <= 'Z') out += static_cast<char>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
  }
  return out;
}

// How the messages name a field.
constexpr std::array<std::string_view, kColumnCount> kFieldNames = {
    "record number", "kind",
    "name",          "title",
    "first name",    "middle name",
    "last name",     "suffix",
    "organization",  "street/box address",
    "city",          "state/province",
    "postal code",   "telephone number",
    "ID code"};

bool blank(std::string_view s) {
  return s.find_first_not_of(' ') == std::string_view::npos;
}

std::string trim(std::string_view s) {
  auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  auto last = s.find_last_not_of(' ');
  return std::string(s.substr(first, last - first + 1));
}

// How a character the entry form does not take is named in a message.
std::string characterName(char32_t ch) {
  if (ch == U'\n' || ch == U'\r') return "a line break";
  if (ch == U'\t') return "a tab";
  if (ch < 32 || ch == 127) return "the control character " + std::to_string(ch);
  std::string out = "\"";
  platform::appendUtf8(out, ch);
  return out + "\"";
}

// The value of a field in code page 437, or why it cannot be stored: a character that code
// page 437 lacks, or one that the entry form's keyboard does not take.
std::optional<std::string> listText(std::string_view utf8, bool typed, std::string& why) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    auto b = static_cast<unsigned char>(utf8[i]);
    std::size_t len = b < 0x80             ? 1
                      : (b & 0xE0) == 0xC0 ? 2
                      : (b & 0xF0) == 0xE0 ? 3
                      : (b & 0xF8) == 0xF0 ? 4
                                           : 0;
    char32_t ch = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool valid = len > 0 && i + len <= utf8.size();
    for (std::size_t k = 1; valid && k < len; ++k) {
      auto c = static_cast<unsigned char>(utf8[i + k]);
      valid = (c & 0xC0) == 0x80;
      ch = (ch << 6) | (c & 0x3F);
    }
    if (!valid) {
      why = "is not valid UTF-8 text";
      return std::nullopt;
    }
    i += len;
    int code = platform::unicodeToCp437(ch);
    if (ch < 32 || ch == 127) {
      why = "holds " + characterName(ch) + ", which the entry form does not take";
      return std::nullopt;
    }
    if (code < 0) {
      why = "holds " + characterName(ch) + ", which a list cannot hold";
      return std::nullopt;
    }
    if (typed &&
        !shell::inCharClass(std::string(1, static_cast<char>(code)), shell::CharClass::text)) {
      why = "holds " + characterName(ch) + ", which the entry form does not take";
      return std::nullopt;
    }
    out += static_cast<char>(code);
  }
  return out;
}

// A value a spreadsheet would read as a formula was exported with an apostrophe in front.
std::string withoutSpreadsheetGuard(const std::string& value) {
  std::size_t first = value.find_first_not_of('\'');
  if (first > 0 && first != std::string::npos &&
      std::string_view("=+-@").find(value[first]) != std::string_view::npos) {
    return value.substr(1);
  }
  return value;
}

bool allDigits(std::string_view s) {
  return s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The postal code as typed on the form: the printed forms 95814-1234 and K1A 0B1 lose their
// dash or space.
std::string typedPostalCode(const std::string& value) {
  if (value.size() == 10 && value[5] == '-' && allDigits(value.substr(0, 5)) &&
      allDigits(value.substr(6))) {
    return value.substr(0, 5) + value.substr(6);
  }
  if (value.size() == 7 && value[3] == ' ' && !blank(value.substr(0, 3)) &&
      !blank(value.substr(4))) {
    return value.substr(0, 3) + value.substr(4);
  }
  return value;
}

// The telephone number as typed on the form: the printed forms (805) 555-1212 and 555-1234,
// and 805-555-1212, become their digits; spaces around the number go.
std::string typedTelephone(const std::string& value) {
  std::string v = trim(value);
  auto digitsAt = [&](std::initializer_list<std::pair<std::size_t, std::size_t>> runs) {
    std::string out;
    for (auto [at, length] : runs) {
      std::string part = v.substr(at, length);
      if (!allDigits(part)) return std::string();
      out += part;
    }
    return out;
  };
  std::string digits;
  if (v.size() == 14 && v[0] == '(' && v.substr(4, 2) == ") " && v[9] == '-') {
    digits = digitsAt({{1, 3}, {6, 3}, {10, 4}});
  } else if (v.size() == 12 && v[3] == '-' && v[7] == '-') {
    digits = digitsAt({{0, 3}, {4, 3}, {8, 4}});
  } else if (v.size() == 8 && v[3] == '-') {
    digits = digitsAt({{0, 3}, {4, 4}});
  }
  return digits.empty() ? v : digits;
}

// Builds the name as it would be typed on the form from its parts: the "*" joins the words
// of a last name, a suffix behind a comma follows the last name directly.
std::string typedFromParts(const record::PersonalName& n) {
  std::string typed;
  if (!n.title.empty()) typed = n.title + " ";
  typed += n.first;
  if (!n.middle.empty()) typed += " " + n.middle;
  std::string last = n.last;
  for (char& c : last) {
    if (c == ' ') c = '*';
  }
  typed += " " + last;
  if (!n.suffix.empty()) typed += n.suffix[0] == ',' ? n.suffix : " " + n.suffix;
  return typed;
}

bool sameName(const record::PersonalName& a, const record::PersonalName& b) {
  return a.title == b.title && a.first == b.first && a.middle == b.middle && a.last == b.last &&
         a.suffix == b.suffix;
}

std::string describeParts(const record::PersonalName& n) {
  return "title " + inQuotes(n.title) + ", first " + inQuotes(n.first) + ", middle " +
         inQuotes(n.middle) + ", last " + inQuotes(n.last) + ", suffix " + inQuotes(n.suffix);
}

// One row as the entry form would store it, or the reasons it cannot be.
class RowReader {
 public:
  RowReader(const std::array<int, kColumnCount>& at, const std::vector<std::string>& fields)
      : at_(at), fields_(fields) {}

  std::optional<Record> read(std::vector<std::string>& problems) {
    Record record;
    record.fill(' ');  // the filler of a new entry is spaces
    readName(record);
    if (!record::checkStoredName(datafile::getField(record, fields::name)).accepted())
      problem(kName, "would read as a deleted entry (25 \"~\")");
    storeText(record, kOrganization, fields::organization, 25,
              [](std::string v) { return record::cleanInput(v, false); });
    storeText(record, kStreet, fields::street, 20, [](std::string v) {
      return record::replacePostOffice(record::cleanInput(v, false));
    });
    storeText(record, kCity, fields::city, 18,
              [](std::string v) { return record::cleanInput(v, false); });
    readState(record);
    readPostalCode(record);
    readTelephone(record);
    storeText(record, kIdCode, fields::idCode, 7, [](std::string v) {
      while (!v.empty() && v.back() == ' ') v.pop_back();  // filling spaces
      return v;
    });
    problems = std::move(problems_);
    if (!problems.empty()) return std::nullopt;
    return record;
  }

 private:
  std::string raw(Column c) const {
    int index = at_[static_cast<std::size_t>(c)];
    if (index < 0) return {};
    return withoutSpreadsheetGuard(fields_[static_cast<std::size_t>(index)]);
  }

  void problem(Column c, const std::string& what) {
    problems_.push_back("the " + std::string(kFieldNames[static_cast<std::size_t>(c)]) + " " +
                        what);
  }

  // The field in code page 437, checked against the keyboard of the entry form.
  std::optional<std::string> text(Column c, bool typed = true) {
    std::string why;
    std::optional<std::string> value = listText(raw(c), typed, why);
    if (!value) problem(c, why);
    return value;
  }

  template <typename Clean>
  void storeText(Record& record, Column c, datafile::Field field, std::size_t most, Clean clean) {
    std::optional<std::string> value = text(c);
    if (!value) return;
    std::string cleaned = clean(*value);
    if (cleaned.size() > most) {
      problem(c, inQuotes(cleaned) + " is longer than " + std::to_string(most) + " characters");
      return;
    }
    datafile::putLeft(record, field, cleaned);
  }

  void readName(Record& record) {
    std::string kind = normalName(raw(kKind));
    bool business = kind == "business" || kind == "b";
    if (!business && !kind.empty() && kind != "personal" && kind != "p") {
      problem(kKind, inQuotes(raw(kKind)) + " is neither business nor personal");
      return;
    }
    std::optional<std::string> name = text(kName);
    record::PersonalName given;
    bool partsOk = true;
    bool fromParts = false;
    std::array<std::pair<Column, std::string*>, 5> parts = {{{kTitle, &given.title},
                                                             {kFirst, &given.first},
                                                             {kMiddle, &given.middle},
                                                             {kLast, &given.last},
                                                             {kSuffix, &given.suffix}}};
    for (auto& [column, part] : parts) {
      std::optional<std::string> value = text(column);
      if (!value) {
        partsOk = false;
        continue;
      }
      *part = trim(*value);
      fromParts = fromParts || !part->empty();
    }
    if (!name || !partsOk) return;
    record[0] = business ? 'B' : 'P';
    if (business && fromParts) {
      problems_.push_back("a business name has no name parts (title, first, middle, last, suffix)");
      return;
    }
    std::string typed = fromParts ? typedFromParts(given) : *name;
    std::string cleaned = record::cleanInput(typed, true);
    if (cleaned.empty()) {
      problem(kName, "is empty");
      return;
    }
    if (cleaned.size() > 25) {
      problem(kName, inQuotes(cleaned) + " is longer than 25 characters");
      return;
    }
    if (business) {
      datafile::putLeft(record, fields::name, cleaned);
      return;
    }
    std::optional<record::PersonalName> parsed = record::splitTypedName(cleaned);
    if (!parsed) {
      problem(kName, inQuotes(cleaned) +
                         " is a single word; a personal name needs a first and a last name "
                         "(NAMES RUN TOGETHER)" +
                         (kind.empty() ? "; a business name needs the kind business" : ""));
      return;
    }
    if (fromParts && !sameName(*parsed, given)) {
      problems_.push_back("the name parts cannot be stored as given: the entry form reads " +
                          inQuotes(cleaned) + " as " + describeParts(*parsed));
      return;
    }
    // A name changed in a spreadsheet without its parts, or the other way round.
    std::string reading = record::naturalOrderName(*parsed);
    while (!reading.empty() && reading.back() == ' ') reading.pop_back();
    if (fromParts && !blank(*name) &&
        record::cleanInput(*name, true) != record::cleanInput(reading, true)) {
      problems_.push_back("the name " + inQuotes(record::cleanInput(*name, true)) +
                          " and its parts (" + inQuotes(reading) +
                          ") do not agree; change both, or leave one empty");
      return;
    }
    datafile::putLeft(record, fields::name, record::storedForm(*parsed));
  }

  void readState(Record& record) {
    std::optional<std::string> value = text(kState);
    if (!value) return;
    if (blank(*value)) {
      datafile::putLeft(record, fields::state, *value);
      return;
    }
    record::Verdict checked = record::checkStateCode(*value);
    if (!checked.accepted()) {
      problem(kState, inQuotes(*value) + " is not a state or province code");
      stateRefused_ = true;
      return;
    }
    datafile::putLeft(record, fields::state, checked.value);
  }

  void readPostalCode(Record& record) {
    std::optional<std::string> value = text(kPostalCode);
    if (!value) return;
    std::string typed = typedPostalCode(*value);
    if (blank(typed)) {
      datafile::putLeft(record, fields::postalCode, typed);
      return;
    }
    std::string state = datafile::getField(record, fields::state);
    record::Verdict checked = record::checkPostalCode(typed, state);
    if (checked.accepted()) {
      datafile::putLeft(record, fields::postalCode, checked.value);
      return;
    }
    // Well formed when a state/province of its own country would take it.
    bool wellFormed = checked.refusal == record::Refusal::wrongCountryForState;
    if (stateRefused_ && wellFormed) return;  // the state/province is what is wrong
    if (!wellFormed) {
      problem(kPostalCode, inQuotes(*value) +
                               " is neither a ZIP code of 5 or 9 digits nor a Canadian postal "
                               "code such as K1A 0B1");
    } else if (blank(state)) {
      problem(kPostalCode, inQuotes(*value) + " needs a state/province of its country");
    } else {
      problem(kPostalCode, inQuotes(*value) + " is of the wrong type for state/province " +
                               inQuotes(trim(state)));
    }
  }

  void readTelephone(Record& record) {
    std::optional<std::string> value = text(kTelephone, false);
    if (!value) return;
    std::string typed = typedTelephone(*value);
    if (blank(typed)) return;  // stays blank
    record::Verdict checked = record::checkTelephone(typed);
    if (checked.refusal == record::Refusal::notDigits) {
      problem(kTelephone, inQuotes(*value) + " holds characters other than digits");
      return;
    }
    if (checked.refusal == record::Refusal::wrongLength) {
      problem(kTelephone, inQuotes(*value) + " has " + std::to_string(typed.size()) +
                              " characters; a telephone number has 7 or 10 digits");
      return;
    }
    datafile::putRight(record, fields::telephone, typed);
  }

  const std::array<int, kColumnCount>& at_;
  const std::vector<std::string>& fields_;
  std::vector<std::string> problems_;
  bool stateRefused_ = false;
};

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "; ") + p;
  return out;
}

}  // namespace

ImportRows readImportRows(std::string_view csvText) {
  ImportRows result;
  if (csvText.rfind("\xEF\xBB\xBF", 0) == 0) csvText.remove_prefix(3);  // a spreadsheet's mark
  std::vector<CsvRow> rows;
  if (std::string error = parseCsv(csvText, rows); !error.empty()) {
    result.error = error;
    return result;
  }
  if (rows.empty()) {
    result.error = "the file is empty: it needs a header row naming its columns";
    return result;
  }
  // The header row.
  std::array<int, kColumnCount> at;
  at.fill(-1);
  const CsvRow& header = rows[0];
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    auto found = columnNames().find(normalName(header.fields[i]));
    if (found == columnNames().end()) {
      result.error = "line " + std::to_string(header.line) + ": the header names a column \"" +
                     header.fields[i] + "\" that a list does not have";
      return result;
    }
    auto& slot = at[static_cast<std::size_t>(found->second)];
    if (slot >= 0) {
      result.error = "line " + std::to_string(header.line) + ": the header names the column \"" +
                     header.fields[i] + "\" twice";
      return result;
    }
    slot = static_cast<int>(i);
  }
  if (at[kName] < 0 && (at[kFirst] < 0 || at[kLast] < 0)) {
    result.error = "line " + std::to_string(header.line) +
                   ": the header names no name column (Name, or First name and Last name)";
    return result;
  }

  for (std::size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    bool empty = true;
    for (const std::string& f : row.fields) empty = empty && f.empty();
    if (empty) continue;  // a spreadsheet's empty row
    ++result.rows;
    if (row.fields.size() != header.fields.size()) {
      result.refused.push_back({row.line, std::to_string(row.fields.size()) +
                                              " fields where the header names " +
                                              std::to_string(header.fields.size())});
      continue;
    }
    std::vector<std::string> problems;
    std::optional<Record> record = RowReader(at, row.fields).read(problems);
    if (!record) {
      result.refused.push_back({row.line, joined(problems)});
      continue;
    }
    result.records.push_back(*record);
  }
  return result;
}

std::string appendEntries(std::string_view existing, const std::vector<Record>& records,
                          const std::string& today) {
  constexpr auto kSize = static_cast<std::size_t>(datafile::kRecordSize);
  std::string bytes(existing);
  Record header{};
  if (bytes.size() >= kSize) std::copy_n(bytes.begin(), kSize, header.begin());
  int stored = datafile::getLastRecord(header);
  int last = stored < 1 ? 1 : stored;

  std::size_t end = (static_cast<std::size_t>(last) + records.size()) * kSize;
  if (bytes.size() < end) bytes.resize(end, '\0');
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::copy(
        records[i].begin(), records[i].end(),
        bytes.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(last) + i) * kSize));
  }

  // The header as ADD RECORDS writes it when it ends. A new file (or one that never got its
  // header) starts from NULs: no description, and unsorted.
  bool added = !records.empty();
  bool newFile = existing.size() < kSize;
  datafile::putLastRecord(header, last + static_cast<int>(records.size()));
  if (added || newFile) {
    datafile::putLeft(header, datafile::header::sortState, datafile::unsortedState());
  }
  datafile::putLeft(header, datafile::header::reserved, "");
  datafile::putLeft(header, datafile::header::programTag, shell::programTitle);
  if (added || header[static_cast<std::size_t>(datafile::header::lastUpdate.offset)] == 0) {
    datafile::putLeft(header, datafile::header::lastUpdate, today);
  }
  std::copy(header.begin(), header.end(), bytes.begin());
  return bytes;
}

namespace {

constexpr std::string_view kImportHelp =
    "Usage: pelidor import FILE.CSV FILE.PLD\n"
    "Appends the rows of FILE.CSV (UTF-8, with a header row naming its columns, as\n"
    "pelidor export writes it) to the list FILE.PLD, creating the list when it does not\n"
    "exist. Every field is cleaned and checked as the entry form of ADD RECORDS does;\n"
    "nothing is written unless every row passes, and each refused row is reported with\n"
    "its line number and the reason. FILE.CSV may be - for the standard input.\n"
    "\n"
    "Exit status: 0 imported, 1 rows refused or the list not written, 2 bad usage.\n";

// The whole of a file, or of the standard input for "-".
std::string readWhole(const std::string& path, std::string& out) {
  std::ifstream file;
  std::istream* in = &std::cin;
  if (path != "-") {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return "it is a folder";
    file.open(path, std::ios::binary);
    if (!file) return std::strerror(errno);
    in = &file;
  }
  std::ostringstream text;
  text << in->rdbuf();
  if (in->bad()) return "it could not be read";
  out = text.str();
  return {};
}

// Takes the lock of the list at `path` (the lock on the file itself). True when another
// program holds it; a file system that keeps no locks leaves the list unlocked, as in the
// program.
bool holdList(const std::string& path, datafile::ListLock& lock) {
  std::filesystem::path absolute = std::filesystem::absolute(path);
  platform::Drives drives;
  drives.folders[0] = absolute.parent_path().string();
  platform::Condition c = datafile::lockList(drives, "A:" + absolute.filename().string(), lock);
  return !c && lock.inUse();
}

}  // namespace

int importCommand(const std::vector<std::string>& args) {
  constexpr std::string_view tool = "import";
  ToolArgs a = parseToolArgs(args, {});
  if (!a.error.empty()) return usageError(tool, a.error);
  if (a.help) {
    std::fputs(std::string(kImportHelp).c_str(), stdout);
    return 0;
  }
  if (a.files.size() != 2) return usageError(tool, "give the CSV file and the list file");
  const std::string& csvPath = a.files[0];
  const std::string& listPath = a.files[1];
  std::string csvName = csvPath == "-" ? "standard input" : csvPath;

  std::string csvText;
  if (std::string error = readWhole(csvPath, csvText); !error.empty()) {
    toolMessage(tool, "cannot read " + csvName + ": " + error);
    return 1;
  }
  ImportRows rows = readImportRows(csvText);
  if (!rows.error.empty()) {
    toolMessage(tool, csvName + ": " + rows.error + "; nothing imported");
    return 1;
  }
  for (const RefusedRow& r : rows.refused) {
    std::fprintf(stderr, "%s:%d: %s\n", csvName.c_str(), r.line, r.reason.c_str());
  }
  if (!rows.refused.empty()) {
    toolMessage(tool, std::to_string(rows.refused.size()) + " of " + std::to_string(rows.rows) +
                          " rows refused; nothing imported");
    return 1;
  }

  // No running program may have the list open while it is read and replaced: hold it the way
  // the program's own commands do.
  datafile::ListLock lock;
  if (holdList(listPath, lock)) {
    toolMessage(tool, listPath + " is in use by another PELIDOR; nothing imported");
    return 1;
  }

  // The list: a new one, or an existing data file that takes the new entries at its end.
  std::error_code ec;
  bool exists = std::filesystem::exists(listPath, ec);
  std::string existing;
  int before = 1;  // the list's lastRecord before the import
  if (exists) {
    PathList list;
    if (std::string error = readPathList(listPath, list); !error.empty()) {
      toolMessage(tool, "cannot read " + listPath + ": " + error + "; nothing imported");
      return 1;
    }
    if (list.size > 0 && !isDataFileList(list)) {
      toolMessage(tool, listPath + " is not a data file of this program; nothing imported");
      return 1;
    }
    before = list.lastRecord;
    if (list.lastRecord + static_cast<long>(rows.records.size()) > kMostRecords) {
      toolMessage(tool, listPath + " holds " + std::to_string(list.lastRecord - 1) +
                            " entries and can take at most " + std::to_string(kMostRecords - 1) +
                            "; nothing imported");
      return 1;
    }
    if (std::string error = readWhole(listPath, existing); !error.empty()) {
      toolMessage(tool, "cannot read " + listPath + ": " + error + "; nothing imported");
      return 1;
    }
  } else if (rows.records.size() + 1 > static_cast<std::size_t>(kMostRecords)) {
    toolMessage(tool, "a list can take at most " + std::to_string(kMostRecords - 1) +
                          " entries; nothing imported");
    return 1;
  }
  if (exists && rows.records.empty()) {
    std::printf("No rows to import; %s is unchanged.\n", listPath.c_str());
    return 0;
  }

  platform::SystemClock clock;
  std::string bytes = appendEntries(existing, rows.records, clock.dateText());
  if (std::string error = replaceFile(listPath, bytes); !error.empty()) {
    toolMessage(tool, error + "; nothing imported");
    return 1;
  }
  auto entries = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " entry" : " entries"); };
  std::printf("Added %s to %s; it holds %s.\n", entries(rows.records.size()).c_str(),
              listPath.c_str(),
              entries(static_cast<std::size_t>(before - 1) + rows.records.size()).c_str());
  std::string name = std::filesystem::path(listPath).filename().string();
  if (!exists && !platform::isListableDataFileName(name)) {
    std::printf(
        "Note: SELECT FILES lists only names of up to 8 characters, beginning with a letter, "
        "that end in .PLD.\n");
  }
  return 0;
}

}  // namespace pelidor::tools
