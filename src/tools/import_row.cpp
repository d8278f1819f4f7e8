// SPDX-License-Identifier: GPL-3.0-or-later
// The row checker of import.
#include "tools/import_row.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/cp437.h"
#include "platform/transliterate.h"
#include "record/char_class.h"
#include "record/names.h"
#include "record/places.h"
#include "record/region_names.h"
#include "record/street_words.h"
#include "record/telephone.h"
#include "record/text.h"
#include "record/typed_text.h"
#include "tools/field_refusals.h"
#include "tools/name_forms.h"
#include "tools/tool_args.h"

namespace pelidor::tools {
namespace {

using record::Record;
namespace fields = record::fields;

using record::trim;

// The value of a field in code page 437, or why it cannot be stored: a control character, or
// one that the entry form's keyboard does not take. Characters code page 437 lacks are
// transliterated (`changed` tells).
std::optional<std::string> listText(std::string_view utf8, bool typed, std::string& why,
                                    bool& changed) {
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 32 || b == 127) {
      why = untakenCharacter(b);
      return std::nullopt;
    }
    // The C1 controls U+0080 to U+009F, which UTF-8 writes as C2 80 to C2 9F.
    if (b == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
      why = untakenCharacter(static_cast<unsigned char>(utf8[i + 1]));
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
        why = untakenStoredCharacter(static_cast<unsigned char>(c));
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

// The number of a telephone value without an extension (650-555-0133 x204, ext. 204,
// extension 204, #204, ;ext=204), and the extension; none when it has none.
std::pair<std::string, std::string> withoutExtension(const std::string& value) {
  std::size_t end = value.find_last_not_of(' ');
  if (end == std::string::npos) return {value, {}};
  std::size_t digits = end + 1;
  while (digits > 0 && value[digits - 1] >= '0' && value[digits - 1] <= '9') --digits;
  if (digits == end + 1) return {value, {}};
  std::string before = value.substr(0, digits);
  while (!before.empty() && before.back() == ' ') before.pop_back();
  std::string lower = before;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (std::string_view mark : {";ext=", "extension", "ext.", "ext", "x", "#"}) {
    if (!lower.ends_with(mark)) continue;
    std::string number = before.substr(0, before.size() - mark.size());
    while (!number.empty() && (number.back() == ' ' || number.back() == ',')) number.pop_back();
    // A mark within a word (a letter before "x") is no extension.
    bool digitBefore =
        !number.empty() && ((number.back() >= '0' && number.back() <= '9') || number.back() == ')');
    if (!digitBefore) {
      return {value, {}};
    }
    return {number, value.substr(digits, end + 1 - digits)};
  }
  return {value, {}};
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
    for (const std::string& w : values_.leftOut) warnings_.push_back(w);
    readName(record);
    if (!record::checkStoredName(record::getField(record, record::fields::name)).accepted())
      problem(kName, "would read as a deleted entry (25 \"~\")");
    storeText(record, kOrganization, record::fields::organization, 25,
              [](std::string v) { return record::cleanInput(v, false); });
    readStreet(record);
    storeText(
        record, kCity, record::fields::city, 18,
        [](std::string v) { return record::cleanInput(v, false); }, true);
    readState(record);
    readCountry();
    readPostalCode(record);
    readTelephone(record);
    storeText(record, kIdCode, record::fields::idCode, 7,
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
  std::optional<std::string> text(Column c, bool typed = true) { return textOf(c, raw(c), typed); }

  std::optional<std::string> textOf(Column c, const std::string& original, bool typed = true) {
    std::string why;
    bool changed = false;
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
  void storeText(Record& record, Column c, record::Field field, std::size_t most, Clean clean,
                 bool abbreviate = false) {
    std::optional<std::string> value = text(c);
    if (!value) return;
    std::string cleaned = clean(*value);
    if (abbreviate && !fits(c, cleaned, most)) return;
    if (cleaned.size() > most) {
      problem(c, inQuotes(cleaned) + " is longer than " + std::to_string(most) + " characters");
      return;
    }
    record::putLeft(record, field, cleaned);
  }

  // The state/province code of the row as it will be stored, or blank: it tells whose post
  // office's abbreviations a street and a city take.
  std::string officeState() const {
    platform::Cp437Text state = platform::transliterateToCp437(trim(raw(kState)));
    record::Verdict code = record::checkStateCode(state.text);
    if (code.accepted()) return code.value;
    std::optional<std::string_view> named = record::regionCode(state.text);
    return named ? std::string(*named) : std::string();
  }

  // A value longer than its field, put in the post office's standard form (capitals, its
  // abbreviations), with a warning; false (and refused) when even that form is too long.
  bool fits(Column c, std::string& value, std::size_t most) {
    if (value.size() <= most) return true;
    record::PostOffice office = record::postOfficeFor(officeState(), value);
    std::string shortened = record::standardStreet(value, office);
    if (shortened.size() > most) {
      problem(c, inQuotes(value) + " is longer than " + std::to_string(most) + " characters" +
                     (shortened == value ? ", even with the post office's abbreviations"
                                         : ", and still " + std::to_string(shortened.size()) +
                                               " abbreviated as " + inQuotes(shortened)));
      return false;
    }
    warnings_.push_back("the " + fieldName(c) + " " + inQuotes(value) + " is longer than " +
                        std::to_string(most) + " characters; it is stored abbreviated as " +
                        inQuotes(shortened));
    value = shortened;
    return true;
  }

  // The street, its further lines and the secondary parts (apartment, suite ...) of other
  // columns joined on one line in the post office's form, then fitted to the field.
  void readStreet(Record& record) {
    std::vector<std::string> parts;
    for (Column c : {kStreet, kStreet2, kStreet3}) {
      std::string value = raw(c);
      std::size_t at = 0;
      while (at <= value.size()) {
        std::size_t end = value.find_first_of("\r\n", at);
        if (end == std::string::npos) end = value.size();
        std::string line = trim(value.substr(at, end - at));
        // A secondary part of a number alone is a unit: #4B.
        if (!line.empty() && c != kStreet && line[0] >= '0' && line[0] <= '9') line = "# " + line;
        if (!line.empty()) parts.push_back(line);
        at = end + 1;
      }
    }
    if (parts.size() <= 1) {
      storeText(
          record, kStreet, record::fields::street, 20,
          [](std::string v) { return record::replacePostOffice(record::cleanInput(v, false)); },
          true);
      return;
    }
    std::string joined, shown;
    for (const std::string& part : parts) {
      joined += (joined.empty() ? "" : " ") + part;
      shown += (shown.empty() ? "" : ", ") + inQuotesUtf8(part);
    }
    std::optional<std::string> value = textOf(kStreet, joined);
    if (!value) return;
    std::string cleaned = record::replacePostOffice(record::cleanInput(*value, false));
    std::string standard =
        record::standardStreet(cleaned, record::postOfficeFor(officeState(), cleaned));
    warnings_.push_back("the street/box address " + shown +
                        " is stored on one line in the post office's form as " +
                        inQuotes(standard));
    if (!fits(kStreet, standard, 20)) return;
    record::putLeft(record, record::fields::street, standard);
  }

  // A country, where the source gives one: only addresses of the United States and Canada
  // fit a list's state/province and postal code.
  void readCountry() {
    std::string country = normalName(raw(kCountry));
    static constexpr std::string_view kOurs[] = {"",
                                                 "us",
                                                 "usa",
                                                 "unitedstates",
                                                 "unitedstatesofamerica",
                                                 "america",
                                                 "ca",
                                                 "can",
                                                 "canada",
                                                 "puertorico",
                                                 "guam",
                                                 "virginislands",
                                                 "americansamoa",
                                                 "northernmarianaislands"};
    if (std::find(std::begin(kOurs), std::end(kOurs), country) != std::end(kOurs)) return;
    problems_.push_back("the country " + inQuotesUtf8(trim(raw(kCountry))) +
                        " is neither the United States nor Canada: a list holds addresses of "
                        "those two only");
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
      *part = trim(*value);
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
      record::putLeft(record, record::fields::name, cleaned);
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
    // A title written without its period (MR, Dr) is stored as written: a list holds titles
    // so, and an export of one gives back what was stored.
    if (fromParts && !titleAsGiven_.empty() && titleAsGiven_.back() != '.' &&
        record::upcase(titleAsGiven_ + ".") == record::upcase(parsed->title)) {
      parsed->title = titleAsGiven_;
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
    if (stored.size() > static_cast<std::size_t>(record::fields::name.width)) {
      problem(kName, inQuotes(cleaned) + " does not fit: its parts take " +
                         std::to_string(stored.size()) + " of the " +
                         std::to_string(record::fields::name.width) +
                         " characters of the name field");
      return;
    }
    record::putLeft(record, record::fields::name, stored);
  }

  // A title and a suffix from their columns in the form's spelling. A title the form has not
  // is left out with a warning (with --strict, refused).
  bool readTitleAndSuffix(record::PersonalName& given) {
    given.suffix = formSuffix(given.suffix);
    titleAsGiven_ = trim(given.title);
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
      record::putLeft(record, record::fields::state, *value);
      return;
    }
    record::Verdict checked = record::checkStateCode(*value);
    if (!checked.accepted()) {
      // A region named in full: Massachusetts, Québec, District of Columbia.
      if (std::optional<std::string_view> code = record::regionCode(*value)) {
        warnings_.push_back("the state/province " + inQuotes(trim(*value)) + " is stored as " +
                            inQuotes(*code));
        record::putLeft(record, record::fields::state, *code);
        return;
      }
      problem(kState, notStateCode(*value));
      stateRefused_ = true;
      return;
    }
    record::putLeft(record, record::fields::state, checked.value);
  }

  void readPostalCode(Record& record) {
    std::optional<std::string> value = text(kPostalCode);
    if (!value) return;
    if (record::isBlank(*value)) {
      record::putLeft(record, record::fields::postalCode, *value);
      return;
    }
    // Read as the entry form reads it: 95814-1234 and K1A 0B1 lose their dash or space.
    std::string state = record::getField(record, record::fields::state);
    restoreLeadingZeros(*value, trim(state));
    record::Verdict checked = record::checkPostalCode(*value, state);
    if (checked.accepted()) {
      record::putLeft(record, record::fields::postalCode, checked.value);
      return;
    }
    // Well formed when a state/province of its own country would take it.
    bool wellFormed = checked.refusal == record::Refusal::wrongCountryForState;
    if (stateRefused_ && wellFormed) return;  // the state/province is what is wrong
    if (!wellFormed) {
      problem(kPostalCode, notPostalCode(*value));
    } else if (record::isBlank(state)) {
      problem(kPostalCode, inQuotes(*value) + " needs a state/province of its country");
    } else {
      problem(kPostalCode, inQuotes(*value) + " is of the wrong type for state/province " +
                               inQuotes(trim(state)));
    }
  }

  // A ZIP code that a spreadsheet read as a number lost its leading zeros: 2108 for 02108.
  // Given back in the states whose codes all begin with 0, with a warning.
  void restoreLeadingZeros(std::string& value, const std::string& state) {
    static constexpr std::string_view kZeroStates[] = {"CT", "MA", "ME", "NH", "NJ",
                                                       "PR", "RI", "VT", "VI", "AE"};
    if (std::find(std::begin(kZeroStates), std::end(kZeroStates), state) == std::end(kZeroStates))
      return;
    std::string digits = trim(value);
    std::erase(digits, '-');
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return;
    std::size_t want = digits.size() == 3 || digits.size() == 4   ? 5
                       : digits.size() == 7 || digits.size() == 8 ? 9
                                                                  : 0;
    if (want == 0) return;
    std::string restored = std::string(want - digits.size(), '0') + digits;
    warnings_.push_back("the postal code " + inQuotes(trim(value)) + " is stored as " +
                        inQuotes(restored) + ": a ZIP code of " + state +
                        " begins with 0, which a spreadsheet drops");
    value = restored;
  }

  void readTelephone(Record& record) {
    std::optional<std::string> value = text(kTelephone, false);
    if (!value) return;
    if (record::isBlank(*value)) return;  // stays blank
    *value = firstTelephone(*value);
    // Read as the entry form reads it: (805) 555-1212 and 555-1234 become their digits.
    record::Verdict checked = record::checkTelephone(*value);
    if (checked.refusal == record::Refusal::notDigits) {
      problem(kTelephone, notTelephoneDigits(*value));
      return;
    }
    if (checked.refusal == record::Refusal::wrongLength) {
      problem(kTelephone, inQuotes(*value) + " has " +
                              plural(static_cast<long>(checked.value.size()), "digit", "digits") +
                              "; a telephone number has 7 or 10 digits");
      return;
    }
    record::putRight(record, record::fields::telephone, checked.value);
  }

  // The first of several numbers in one value (Google writes them "A ::: B"), without an
  // extension; what is left out is a warning.
  std::string firstTelephone(const std::string& value) {
    std::string first = value;
    if (std::size_t cut = value.find(":::"); cut != std::string::npos) {
      first = trim(value.substr(0, cut));
      std::string others = trim(value.substr(cut + 3));
      std::string shown;
      for (std::size_t at = 0; at <= others.size();) {
        std::size_t next = others.find(":::", at);
        if (next == std::string::npos) next = others.size();
        std::string one = trim(others.substr(at, next - at));
        if (!one.empty()) shown += (shown.empty() ? "" : ", ") + inQuotes(one);
        at = next + 3;
      }
      warnings_.push_back("the telephone number " + inQuotes(trim(value)) +
                          " holds several numbers; the first is stored, " + shown +
                          " left out: an entry holds one telephone number");
    }
    auto [number, extension] = withoutExtension(first);
    if (!extension.empty()) {
      warnings_.push_back("the telephone number " + inQuotes(trim(first)) + " has the extension " +
                          inQuotes(extension) + ", which a list has no room for; it is left out");
    }
    return number;
  }

  const RowValues& values_;
  const ImportOptions& options_;
  bool checkAgreement_;
  std::vector<std::string> problems_;
  std::vector<std::string> warnings_;
  bool stateRefused_ = false;
  std::string titleAsGiven_;  // the title column before it took the form's spelling
};

}  // namespace

RowVerdict checkImportRow(const RowValues& values, const ImportOptions& options,
                          bool checkAgreement) {
  RowVerdict verdict;
  verdict.record =
      RowReader(values, options, checkAgreement).read(verdict.problems, verdict.warnings);
  return verdict;
}

}  // namespace pelidor::tools
