// Import of comma-separated values into a data file.
#include "tools/import_list.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "datafile/list_lock.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/disk.h"
#include "platform/file_ops.h"
#include "platform/replace_file.h"
#include "platform/transliterate.h"
#include "record/char_class.h"
#include "record/names.h"
#include "record/places.h"
#include "record/telephone.h"
#include "record/text.h"
#include "record/typed_text.h"
#include "shell/text.h"
#include "shell/texts.h"
#include "tools/address_book_columns.h"
#include "tools/csv.h"
#include "tools/csv_reader.h"
#include "tools/list_path.h"
#include "tools/list_tools.h"
#include "tools/name_forms.h"
#include "tools/text_decoding.h"
#include "tools/vcard_import.h"

namespace pelidor::tools {
namespace {

using record::Record;
namespace fields = record::fields;

using record::trim;

// How a character the entry form does not take is named in a message.
std::string characterName(char32_t ch) {
  if (ch == U'\n' || ch == U'\r') return "a line break";
  if (ch == U'\t') return "a tab";
  if (ch < 32 || ch == 127) return "the control character " + std::to_string(ch);
  std::string character;
  platform::appendUtf8(character, ch);
  return inQuotesUtf8(character);  // a C1 control shows escaped
}

// The value of a field in code page 437, or why it cannot be stored: a control character, or
// one that the entry form's keyboard does not take. Characters code page 437 lacks are
// transliterated (`changed` tells).
std::optional<std::string> listText(std::string_view utf8, bool typed, std::string& why,
                                    bool& changed) {
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 32 || b == 127) {
      why = "holds " + characterName(b) + ", which the entry form does not take";
      return std::nullopt;
    }
    // The C1 controls U+0080 to U+009F, which UTF-8 writes as C2 80 to C2 9F.
    if (b == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
      why = "holds " + characterName(static_cast<unsigned char>(utf8[i + 1])) +
            ", a control character, which the entry form does not take";
      return std::nullopt;
    }
  }
  platform::Cp437Text converted = platform::transliterateToCp437(utf8);
  if (!converted.valid) {
    why = "is not valid UTF-8 text";
    return std::nullopt;
  }
  changed = converted.changed;
  if (typed) {
    for (char c : converted.text) {
      if (!record::inCharClass(std::string(1, c), record::CharClass::text)) {
        why = "holds " + characterName(platform::cp437ToUnicode(static_cast<unsigned char>(c))) +
              ", which the entry form does not take";
        return std::nullopt;
      }
    }
  }
  return converted.text;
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
  RowReader(const RowValues& values, const ImportOptions& options, bool checkAgreement)
      : values_(values), options_(options), checkAgreement_(checkAgreement) {}

  std::optional<Record> read(std::vector<std::string>& problems,
                             std::vector<std::string>& warnings) {
    Record record;
    record.fill(' ');  // the filler of a new entry is spaces
    readName(record);
    if (!record::checkStoredName(record::getField(record, fields::name)).accepted())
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
    storeText(record, kIdCode, fields::idCode, 7,
              [](std::string v) { return record::trimRight(v); });  // filling spaces
    problems = std::move(problems_);
    warnings = std::move(warnings_);
    if (!problems.empty()) return std::nullopt;
    return record;
  }

 private:
  std::string raw(Column c) const {
    if (!values_.present[static_cast<std::size_t>(c)]) return {};
    return withoutSpreadsheetGuard(values_.value[static_cast<std::size_t>(c)]);
  }

  std::string fieldName(Column c) const {
    return std::string(kFieldNames[static_cast<std::size_t>(c)]);
  }

  void problem(Column c, const std::string& what) {
    problems_.push_back("the " + std::string(kFieldNames[static_cast<std::size_t>(c)]) + " " +
                        what);
  }

  // The field in code page 437, checked against the keyboard of the entry form. A field that
  // had to be transliterated is a warning, or with --strict a refusal.
  std::optional<std::string> text(Column c, bool typed = true) {
    std::string why;
    bool changed = false;
    std::string original = raw(c);
    std::optional<std::string> value = listText(original, typed, why, changed);
    if (!value) {
      problem(c, why);
      return value;
    }
    if (changed) {
      if (options_.strict) {
        problem(c, inQuotesUtf8(original) +
                       " holds characters that code page 437 lacks (it would be "
                       "stored as " +
                       inQuotes(*value) + ")");
        return std::nullopt;
      }
      warnings_.push_back("the " + fieldName(c) + " " + inQuotesUtf8(original) + " is stored as " +
                          inQuotes(*value));
    }
    return value;
  }

  template <typename Clean>
  void storeText(Record& record, Column c, record::Field field, std::size_t most, Clean clean) {
    std::optional<std::string> value = text(c);
    if (!value) return;
    std::string cleaned = clean(*value);
    if (cleaned.size() > most) {
      problem(c, inQuotes(cleaned) + " is longer than " + std::to_string(most) + " characters");
      return;
    }
    record::putLeft(record, field, cleaned);
  }

  void readName(Record& record) {
    std::string kind = normalName(raw(kKind));
    bool business = kind == "business" || kind == "b";
    if (!business && !kind.empty() && kind != "personal" && kind != "p") {
      problem(kKind, inQuotesUtf8(raw(kKind)) + " is neither business nor personal");
      return;
    }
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
      *part = record::trim(*value);
      fromParts = fromParts || !part->empty();
    }
    // Beside its parts, a full name is read only where it must agree with them.
    std::optional<std::string> name =
        fromParts && !checkAgreement_ ? std::optional<std::string>("") : text(kName);
    if (!name || !partsOk) return;
    record[0] = business ? 'B' : 'P';
    if (business && fromParts) {
      problems_.push_back("a business name has no name parts (title, first, middle, last, suffix)");
      return;
    }
    if (fromParts && !readTitleAndSuffix(given)) return;
    std::string typed = fromParts ? typedFromParts(given) : *name;
    if (!business && !fromParts) typed = naturalOrderFromComma(typed);  // "Smith, John"
    std::string cleaned = record::cleanInput(typed, true);
    if (cleaned.empty()) {
      problem(kName, "is empty");
      return;
    }
    // A name from its parts need not fit the 25 typed characters, only the stored field.
    if (cleaned.size() > 25 && (business || !fromParts)) {
      problem(kName, inQuotes(cleaned) + " is longer than 25 characters");
      return;
    }
    if (business) {
      record::putLeft(record, fields::name, cleaned);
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
    // A name changed in a spreadsheet without its parts, or the other way round. Only the
    // program's own export keeps both; elsewhere a full name beside its parts is left aside.
    std::string reading = record::trimRight(record::naturalOrderName(*parsed));
    if (checkAgreement_ && fromParts && !record::isBlank(*name) &&
        record::cleanInput(*name, true) != record::cleanInput(reading, true)) {
      problems_.push_back("the name " + inQuotes(record::cleanInput(*name, true)) +
                          " and its parts (" + inQuotes(reading) +
                          ") do not agree; change both, or leave one empty");
      return;
    }
    std::string stored = record::storedForm(*parsed);
    if (stored.size() > static_cast<std::size_t>(fields::name.width)) {
      problem(kName, inQuotes(cleaned) + " does not fit: its parts take " +
                         std::to_string(stored.size()) + " of the " +
                         std::to_string(fields::name.width) + " characters of the name field");
      return;
    }
    record::putLeft(record, fields::name, stored);
  }

  // A title and a suffix from their columns in the form's spelling. A title the form has not
  // is left out with a warning (with --strict, refused).
  bool readTitleAndSuffix(record::PersonalName& given) {
    given.suffix = formSuffix(given.suffix);
    std::optional<std::string> title = formTitle(given.title);
    if (title) {
      given.title = *title;
      return true;
    }
    std::string titles;
    for (std::size_t i = 0; i < record::kTitles.size(); i += 2) {
      titles += (titles.empty() ? "" : ", ") + std::string(record::kTitles[i]);
    }
    std::string why = inQuotes(given.title) + " is not one the entry form takes (" + titles + ")";
    if (options_.strict) {
      problem(kTitle, why);
      return false;
    }
    warnings_.push_back("the title " + why + "; it is left out");
    given.title.clear();
    return true;
  }

  void readState(Record& record) {
    std::optional<std::string> value = text(kState);
    if (!value) return;
    if (record::isBlank(*value)) {
      record::putLeft(record, fields::state, *value);
      return;
    }
    record::Verdict checked = record::checkStateCode(*value);
    if (!checked.accepted()) {
      problem(kState, inQuotes(*value) + " is not a state or province code");
      stateRefused_ = true;
      return;
    }
    record::putLeft(record, fields::state, checked.value);
  }

  void readPostalCode(Record& record) {
    std::optional<std::string> value = text(kPostalCode);
    if (!value) return;
    if (record::isBlank(*value)) {
      record::putLeft(record, fields::postalCode, *value);
      return;
    }
    // Read as the entry form reads it: 95814-1234 and K1A 0B1 lose their dash or space.
    std::string state = record::getField(record, fields::state);
    record::Verdict checked = record::checkPostalCode(*value, state);
    if (checked.accepted()) {
      record::putLeft(record, fields::postalCode, checked.value);
      return;
    }
    // Well formed when a state/province of its own country would take it.
    bool wellFormed = checked.refusal == record::Refusal::wrongCountryForState;
    if (stateRefused_ && wellFormed) return;  // the state/province is what is wrong
    if (!wellFormed) {
      problem(kPostalCode, inQuotes(*value) +
                               " is neither a ZIP code of 5 or 9 digits nor a Canadian postal "
                               "code such as K1A 0B1");
    } else if (record::isBlank(state)) {
      problem(kPostalCode, inQuotes(*value) + " needs a state/province of its country");
    } else {
      problem(kPostalCode, inQuotes(*value) + " is of the wrong type for state/province " +
                               inQuotes(record::trim(state)));
    }
  }

  void readTelephone(Record& record) {
    std::optional<std::string> value = text(kTelephone, false);
    if (!value) return;
    if (record::isBlank(*value)) return;  // stays blank
    // Read as the entry form reads it: (805) 555-1212 and 555-1234 become their digits.
    record::Verdict checked = record::checkTelephone(*value);
    if (checked.refusal == record::Refusal::notDigits) {
      problem(kTelephone, inQuotes(*value) + " holds characters other than digits");
      return;
    }
    if (checked.refusal == record::Refusal::wrongLength) {
      problem(kTelephone, inQuotes(*value) + " has " +
                              plural(static_cast<long>(checked.value.size()), "digit", "digits") +
                              "; a telephone number has 7 or 10 digits");
      return;
    }
    record::putRight(record, fields::telephone, checked.value);
  }

  const RowValues& values_;
  const ImportOptions& options_;
  bool checkAgreement_;
  std::vector<std::string> problems_;
  std::vector<std::string> warnings_;
  bool stateRefused_ = false;
};

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "; ") + p;
  return out;
}

}  // namespace

namespace {

// A file brought to import, read block by block: only the records its rows make are kept,
// with the warnings and refusals, never the file or its rows. Which fault of the whole file is
// reported does not depend on where it was found: damaged UTF-16 before invalid UTF-8 (in a
// table) before a fault of the rows' quoting before a fault of the header.
class ImportReader {
 public:
  explicit ImportReader(const ImportOptions& options) : options_(options) {}

  void feed(std::string_view bytes) {
    std::string text;
    decoder_.feed(bytes, text);
    if (decoder_.error.empty()) take(text, false);
  }

  ImportRows finish() {
    std::string text;
    decoder_.finish(text);
    if (decoder_.error.empty()) take(text, true);
    return result();
  }

  // Nothing later in the file can change the result.
  bool decided() const {
    if (!decoder_.error.empty()) return true;
    if (decoder_.canFail()) return false;
    return !cards_.read.error.empty() || !checker_.error.empty();
  }

 private:
  enum class Kind { unknown, table, cards };

  // Decoded text: held until it tells what the file is, then read as a table or as vCards.
  void take(std::string_view text, bool last) {
    if (kind_ == Kind::unknown) {
      head_ += text;
      std::size_t start = head_.find_first_not_of(" \t\n");
      bool known = last || (start != std::string::npos && head_.size() >= start + 11);
      if (!known) return;
      bool cards = looksLikeVcard(head_);
      // A table's separator is told by its first row.
      if (!cards && !last && !holdsFirstRow(head_)) return;
      kind_ = cards ? Kind::cards : Kind::table;
      if (!cards) {
        separator_ = detectSeparator(head_);
        table_.emplace(separator_);
      }
      std::string held = std::move(head_);
      head_ = std::string();
      take(held, last);
      return;
    }
    if (kind_ == Kind::cards) {
      takeCardLines(text, last);
    } else {
      takeTableText(text, last);
    }
  }

  void takeTableText(std::string_view text, bool last) {
    if (!checker_.error.empty()) return;
    checker_.feed(text);
    if (last) checker_.finish();
    if (!checker_.error.empty()) return;
    std::vector<CsvRow> rows;
    table_->feed(text, rows);
    if (last) table_->finish(rows);
    if (!table_->error.empty() || !headerError_.empty()) return;
    for (CsvRow& row : rows) tableRow(row);
  }

  // Each row as it comes; the first is the header.
  void tableRow(const CsvRow& row) {
    if (!header_) {
      header_ = row.fields.size();
      std::string line = "line " + std::to_string(row.line) + ": ";
      columns_ = readHeader(row.fields);
      if (!columns_.error.empty()) {
        headerError_ = line + columns_.error;
        return;
      }
      if (columns_.unknown.empty()) return;
      std::string names;
      for (const std::string& n : columns_.unknown)
        names += (names.empty() ? "\"" : ", \"") + shell::shownSafely(n) + "\"";
      bool one = columns_.unknown.size() == 1;
      if (options_.strict) {
        headerError_ = line + (one ? "the header names a column " : "the header names columns ") +
                       names + " that a list does not have";
        return;
      }
      rows_.warnings.push_back({row.line, (one ? "the column " : "the columns ") + names +
                                              (one ? " is" : " are") +
                                              " skipped: a list has no such field"});
      return;
    }
    bool empty = true;
    for (const std::string& f : row.fields) empty = empty && f.empty();
    if (empty) return;  // a spreadsheet's empty row
    ++rows_.rows;
    if (row.fields.size() != *header_) {
      rows_.refused.push_back({row.line, std::to_string(row.fields.size()) +
                                             " fields where the header names " +
                                             std::to_string(*header_)});
      return;
    }
    entry(resolveRow(columns_, row.fields), row.line, columns_.ownExport);
  }

  // The lines of vCards, each given whole to the reader of cards.
  void takeCardLines(std::string_view text, bool last) {
    std::size_t at = 0;
    while (at < text.size() && cards_.read.error.empty()) {
      std::size_t end = text.find('\n', at);
      if (end == std::string_view::npos) {
        line_ += text.substr(at);
        break;
      }
      if (line_.empty()) {
        cards_.addLine(text.substr(at, end - at));
      } else {
        line_ += text.substr(at, end - at);
        cards_.addLine(line_);
        line_.clear();
      }
      at = end + 1;
    }
    if (last) {
      if (!line_.empty()) cards_.addLine(line_);
      line_.clear();
      cards_.finish();
    }
    if (cards_.read.error.empty()) {
      for (const VcardRow& card : cards_.read.rows) {
        ++rows_.rows;
        if (card.badValues.empty()) {
          entry(card.values, card.line, false);
        } else {
          entry(card.values, card.badLine, false, card.badValues);
        }
      }
    }
    cards_.read.rows.clear();
  }

  // One row (or card) made an entry, or refused; a card with values that are no text
  // (`badValues`) is refused with them first, and every other fault of the card.
  void entry(const RowValues& values, int line, bool checkAgreement,
             const std::string& badValues = {}) {
    std::vector<std::string> problems, warnings;
    std::optional<Record> record =
        RowReader(values, options_, checkAgreement).read(problems, warnings);
    for (std::string& w : warnings) rows_.warnings.push_back({line, std::move(w)});
    if (!badValues.empty()) {
      problems.insert(problems.begin(), badValues);
      record.reset();
    }
    if (!record) {
      rows_.refused.push_back({line, joined(problems)});
      return;
    }
    rows_.records.push_back(*record);
    rows_.recordLines.push_back(line);
  }

  ImportRows result() {
    ImportRows failed;
    if (!decoder_.error.empty()) {
      failed.error = decoder_.error;
      return failed;
    }
    if (kind_ == Kind::cards) {
      failed.source = rows_.source = "vCards";
      if (!cards_.read.error.empty()) {
        failed.error = cards_.read.error;
        return failed;
      }
      return std::move(rows_);
    }
    if (!checker_.error.empty()) {
      failed.error = checker_.error;
      return failed;
    }
    failed.source = rows_.source = separator_ == ','   ? "comma-separated values"
                                   : separator_ == ';' ? "semicolon-separated values"
                                                       : "tab-separated values";
    if (!table_->error.empty()) {
      failed.error = table_->error;
    } else if (!header_) {
      failed.error = "the file is empty: it needs a header row naming its columns";
    } else if (!headerError_.empty()) {
      failed.error = headerError_;
    } else {
      return std::move(rows_);
    }
    return failed;
  }

  const ImportOptions& options_;
  TextDecoder decoder_;
  Kind kind_ = Kind::unknown;
  std::string head_;  // the text while its kind is not known
  // A table
  char separator_ = ',';
  Utf8Checker checker_;
  std::optional<SeparatedReader> table_;
  std::optional<std::size_t> header_;  // the fields of the header row, once read
  HeaderColumns columns_;
  std::string headerError_;
  // vCards
  VcardReader cards_;
  std::string line_;  // a line cut by the end of a block
  ImportRows rows_;
};

}  // namespace

ImportRows readImportRows(const ReadBlock& read, const ImportOptions& options,
                          std::size_t blockSize) {
  ImportReader reader(options);
  std::vector<char> block(std::max<std::size_t>(blockSize, 1));
  while (!reader.decided()) {
    std::size_t got = read(block.data(), block.size());
    if (got == 0) break;
    reader.feed({block.data(), got});
  }
  return reader.finish();
}

ImportRows readImportRows(std::string_view bytes, const ImportOptions& options,
                          std::size_t blockSize) {
  return readImportRows(
      [&bytes](char* to, std::size_t most) {
        std::size_t n = std::min(most, bytes.size());
        std::copy_n(bytes.data(), n, to);
        bytes.remove_prefix(n);
        return n;
      },
      options, blockSize);
}

record::Record importedHeader(const record::Record& old, bool newFile, std::size_t added,
                              const std::string& today) {
  Record header = old;
  int stored = record::getLastRecord(header);
  int last = stored < 1 ? 1 : stored;
  // The header as ADD RECORDS writes it when it ends. A new file (or one that never got its
  // header) starts from NULs: no description, and unsorted.
  record::putLastRecord(header, last + static_cast<int>(added));
  if (added > 0 || newFile) {
    record::putLeft(header, record::header::sortState, record::unsortedState());
  }
  record::putLeft(header, record::header::reserved, "");
  record::putLeft(header, record::header::programTag, shell::programTitle);
  if (added > 0 || header[static_cast<std::size_t>(record::header::lastUpdate.offset)] == 0) {
    record::putLeft(header, record::header::lastUpdate, today);
  }
  return header;
}

namespace {

constexpr std::string_view kImportHelp =
    "Appends the entries of FILE to the list FILE.PLD, creating the list when it does not\n"
    "exist. FILE holds vCards (2.1, 3.0 or 4.0) or a table with a header row naming its\n"
    "columns, separated by commas, semicolons or tabs: pelidor export's CSV, or an export\n"
    "of Google Contacts, Outlook or Thunderbird. UTF-8 (with or without a byte-order\n"
    "mark) or UTF-16 with one. Every field is cleaned and checked as the entry form of\n"
    "ADD RECORDS does; nothing is written unless every row passes, and each refused row\n"
    "is reported with its line number and the reason. FILE may be - for the standard\n"
    "input.\n"
    "\n"
    "  --strict   refuse columns a list does not have, characters that code page 437\n"
    "             lacks and titles the entry form does not take, instead of skipping or\n"
    "             transliterating them with a warning\n"
    "  --dry-run  check every row and report what would be added, with every warning;\n"
    "             write nothing\n"
    "\n"
    "Exit status: 0 imported (or would be), 1 rows refused, nothing to import or the list\n"
    "not written, 2 bad usage.\n";

// A file, or the standard input for "-", opened to be read in blocks.
std::string openInput(const std::string& path, std::ifstream& file, std::istream*& in) {
  in = &std::cin;
  if (path == "-") return {};
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return "it is a folder";
  file.open(path, std::ios::binary);
  if (!file) return std::strerror(errno);
  in = &file;
  return {};
}

// The bytes of the records, one after the other.
std::string_view bytesOf(const std::vector<Record>& records) {
  return {reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Record)};
}

// Appends `records` to the open list after its last record in use, flushes them to the disk,
// then writes and flushes `header`. Until the header is written the list reads as before,
// since every reader ignores the records past the last one in use; on a failure at any step
// the bytes written over and the old length are put back. Returns an empty text or why the
// list was not changed.
std::string appendInPlace(const PathList& list, const std::vector<Record>& records,
                          const Record& header) {
  namespace fileops = platform::fileops;
  const int fd = list.file.fd();
  const std::uint64_t offset = static_cast<std::uint64_t>(list.lastRecord) * record::kRecordSize;
  std::string_view bytes = bytesOf(records);
  const std::uint64_t end = offset + bytes.size();

  // Records past the last in use that the new ones go over, kept to be put back.
  std::string overwritten;
  if (offset < list.size) {
    std::size_t length = static_cast<std::size_t>(std::min(list.size, end) - offset);
    if (std::string error = readBytes(list, offset, length, overwritten); !error.empty()) {
      return error;
    }
  }
  int err = platform::writeFully(fd, bytes.data(), bytes.size(), offset);
  if (err == 0 && fileops::fsync(fd) != 0) err = errno;
  bool headerTried = false;
  if (err == 0) {
    headerTried = true;
    err = platform::writeFully(fd, header.data(), header.size(), 0);
    if (err == 0 && fileops::fsync(fd) != 0) err = errno;
  }
  if (err == 0) return {};

  // Back to the old list: its header, the records written over, its length.
  if (headerTried && list.size >= record::kRecordSize) {
    platform::writeFully(fd, list.header.data(), list.header.size(), 0);
  }
  if (!overwritten.empty())
    platform::writeFully(fd, overwritten.data(), overwritten.size(), offset);
  if (end > list.size) fileops::ftruncate(fd, static_cast<off_t>(list.size));
  fileops::fsync(fd);
  return std::strerror(err);
}

// Writes a new list holding `records` under `header` at `path`, in one step: until the work
// file is renamed into place there is no list of that name. The new file is locked by `lock`
// before it takes the name.
std::string createList(const std::string& path, const std::vector<Record>& records,
                       const Record& header, datafile::ListLock& lock) {
  platform::Replacement next;
  if (int err = platform::beginReplacement(path, 0666, next)) return std::strerror(err);
  std::string_view bytes = bytesOf(records);
  int err = platform::writeFully(next.work.fd(), header.data(), header.size(), 0);
  if (err == 0) {
    err = platform::writeFully(next.work.fd(), bytes.data(), bytes.size(), record::kRecordSize);
  }
  if (err != 0) return std::strerror(err);  // the work file goes with `next`
  datafile::lockNewVersion(next.work.fd(), lock);
  // A list another program made meanwhile is not written over.
  if (platform::ReplaceFailure failed =
          platform::commitReplacement(next, platform::CommitTo::newNameOnly)) {
    return failed.error == EEXIST ? "another program created it meanwhile"
                                  : std::strerror(failed.error);
  }
  return {};
}

}  // namespace

int importCommand(const std::vector<std::string>& args) {
  constexpr std::string_view tool = "import";
  ToolArgs a = parseToolArgs(args, {}, {}, {"--strict", "--dry-run"});
  if (!a.error.empty()) return usageError(tool, a.error);
  if (a.help) {
    std::printf("Usage: %s\n%s", std::string(kImportUsage).c_str(),
                std::string(kImportHelp).c_str());
    return 0;
  }
  if (a.files.size() != 2) return usageError(tool, "give the file to import and the list file");
  ImportOptions options;
  options.strict = a.flags.count("--strict") != 0;
  bool dryRun = a.flags.count("--dry-run") != 0;
  const std::string& csvPath = a.files[0];
  const std::string& listPath = a.files[1];
  std::string csvName = csvPath == "-" ? "standard input" : csvPath;

  std::ifstream file;
  std::istream* in = nullptr;
  std::string readError = openInput(csvPath, file, in);
  ImportRows rows;
  if (readError.empty()) {
    rows = readImportRows(
        [in](char* to, std::size_t most) {
          in->read(to, static_cast<std::streamsize>(most));
          return static_cast<std::size_t>(in->gcount());
        },
        options);
    if (in->bad()) readError = "it could not be read";
  }
  if (!readError.empty()) {
    toolMessage(tool, "cannot read " + shownName(csvName) + ": " + readError);
    return 1;
  }
  if (!rows.error.empty()) {
    toolMessage(tool, shownName(csvName) + ": " + rows.error + "; nothing imported");
    return 1;
  }
  for (const RefusedRow& w : rows.warnings) {
    std::fprintf(stderr, "%s:%d: warning: %s\n", shownName(csvName).c_str(), w.line,
                 w.reason.c_str());
  }
  for (const RefusedRow& r : rows.refused) {
    std::fprintf(stderr, "%s:%d: %s\n", shownName(csvName).c_str(), r.line, r.reason.c_str());
  }
  if (!rows.refused.empty()) {
    toolMessage(tool, std::to_string(rows.refused.size()) + " of " + std::to_string(rows.rows) +
                          " rows refused; nothing imported");
    return 1;
  }
  std::error_code ec;
  bool exists = std::filesystem::exists(listPath, ec);
  if (rows.records.empty()) {
    toolMessage(tool, shownName(csvName) + " holds no entries to import (" + rows.source +
                          " without data rows); " + shownName(listPath) +
                          (exists ? " is unchanged" : " is not created"));
    return 1;
  }

  // The list: a new one, or an existing data file that takes the new entries at its end,
  // locked against the program and the other tools while it changes. Only its header is read.
  // What is not a file is refused before anything else is done.
  const std::string listName = shownName(listPath);
  PathList list;
  datafile::ListLock lock;
  if (std::string error =
          openHeldList(listPath, list, dryRun ? ListAccess::read : ListAccess::write, lock);
      !error.empty() && !list.missing) {
    toolMessage(tool, "cannot use " + listName + " as a list: " + error + "; nothing imported");
    return 1;
  }
  if (lock.inUse()) {
    toolMessage(tool, listName + " is in use by another PELIDOR; nothing imported");
    return 1;
  }
  exists = !list.missing;
  if (exists && list.size > 0 && !isDataFileList(list)) {
    toolMessage(tool, listName + " is not a data file of this program; nothing imported");
    return 1;
  }
  const int before = list.lastRecord;  // 1 for a new list
  if (before + static_cast<long>(rows.records.size()) > kMostRecords) {
    toolMessage(tool, exists ? listName + " holds " + std::to_string(before - 1) +
                                   " entries and can take at most " +
                                   std::to_string(kMostRecords - 1) + "; nothing imported"
                             : "a list can take at most " + std::to_string(kMostRecords - 1) +
                                   " entries; nothing imported");
    return 1;
  }
  if (exists && list.lastRecord > list.presentRecords && list.size > 0) {
    // Appending after records that are not there would make entries of the NULs between.
    toolMessage(tool, listName + " is damaged: its header counts " +
                          plural(list.lastRecord - 1, "entry", "entries") +
                          " but the file holds only " +
                          plural(std::max(0, list.presentRecords - 1), "record", "records") +
                          " after it (see pelidor check); nothing imported");
    return 1;
  }
  auto entries = [](std::size_t n) { return plural(static_cast<long>(n), "entry", "entries"); };
  if (dryRun) {
    for (std::size_t i = 0; i < rows.records.size(); ++i) {
      const Record& r = rows.records[i];
      std::string name = record::getField(r, fields::name);
      if (r[0] != 'B') name = record::naturalOrderName(record::splitPersonalName(name));
      std::printf("%s:%d: would add %s\n", shownName(csvName).c_str(), rows.recordLines[i],
                  platform::cp437ToUtf8(record::trim(name)).c_str());
    }
    std::printf("Would add %s (%s) to %s%s; it would hold %s. Nothing written (--dry-run).\n",
                entries(rows.records.size()).c_str(), rows.source.c_str(), listName.c_str(),
                exists ? "" : ", a new list",
                entries(static_cast<std::size_t>(before - 1) + rows.records.size()).c_str());
    return 0;
  }

  platform::SystemClock clock;
  Record header = importedHeader(list.header, list.size < record::kRecordSize, rows.records.size(),
                                 clock.dateText());
  std::string error = exists ? appendInPlace(list, rows.records, header)
                             : createList(listPath, rows.records, header, lock);
  if (!error.empty()) {
    toolMessage(tool, "cannot write " + listName + ": " + error + "; nothing imported");
    return 1;
  }
  std::printf("Added %s to %s; it holds %s.\n", entries(rows.records.size()).c_str(),
              listName.c_str(),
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
