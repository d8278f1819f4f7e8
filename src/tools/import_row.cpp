// The row checker of import.
#include "tools/import_row.h"

#include <array>

#include "platform/cp437.h"
#include "platform/transliterate.h"
#include "record/char_class.h"
#include "record/names.h"
#include "record/places.h"
#include "record/telephone.h"
#include "record/text.h"
#include "record/typed_text.h"
#include "tools/field_refusals.h"
#include "tools/list_tools.h"
#include "tools/name_forms.h"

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
      problem(kState, notStateCode(*value));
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
      problem(kPostalCode, notPostalCode(*value));
    } else if (record::isBlank(state)) {
      problem(kPostalCode, inQuotes(*value) + " needs a state/province of its country");
    } else {
      problem(kPostalCode, inQuotes(*value) + " is of the wrong type for state/province " +
                               inQuotes(trim(state)));
    }
  }

  void readTelephone(Record& record) {
    std::optional<std::string> value = text(kTelephone, false);
    if (!value) return;
    if (record::isBlank(*value)) return;  // stays blank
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
    record::putRight(record, fields::telephone, checked.value);
  }

  const RowValues& values_;
  const ImportOptions& options_;
  bool checkAgreement_;
  std::vector<std::string> problems_;
  std::vector<std::string> warnings_;
  bool stateRefused_ = false;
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
