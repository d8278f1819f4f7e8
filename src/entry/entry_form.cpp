// SPDX-License-Identifier: GPL-3.0-or-later
// The record entry form.
#include "entry/entry_form.h"

#include <algorithm>

#include "entry/refusals.h"
#include "record/names.h"
#include "record/places.h"
#include "record/telephone.h"
#include "record/text.h"
#include "record/typed_text.h"
#include "shell/field_editor.h"
#include "shell/screen.h"
#include "shell/texts.h"

namespace pelidor::entry {
namespace {

using namespace shell;
using record::Field;
using record::Record;
namespace fields = record::fields;
using record::cleanInput;
using record::Verdict;

constexpr int kAnswerColumn = 40;

// How a field's question ended: go on with the next field, start the form again from the
// labels, or stop the form.
enum class Step { next, restart, stop };

bool isEsc(const std::string& answer) {
  return answer == platform::keys::kEsc;
}

// A default taken for an empty answer is shown in its place in yellow.
void showDefault(Program& p, int row, std::string_view value) {
  locate(p, row, kAnswerColumn);
  setColour(p, kYellow);
  printText(p, value, join);
  setColour(p, p.colours.text);
}

std::string padded(std::string_view value, std::size_t width) {
  std::string out(value.substr(0, std::min(value.size(), width)));
  out.resize(width, ' ');
  return out;
}

// An answer stored under CHANGE RECORDS into the field the file is sorted by means the file
// may no longer be in order, whether or not the value differs.
void sortKeyTest(Program& p, EntryForm& form, char sortKey) {
  if (form.command == EntryCommand::changeRecords && p.editor.changeMode &&
      !form.sortState.empty() && form.sortState[0] == sortKey) {
    form.sortStateValid = false;
  }
}

Step askName(Program& p, EntryForm& form, Record& record) {
  p.helpTopic = shell::HelpTopic::formName;
  std::string raw = editField(p, 5, kAnswerColumn, 25);
  // The hint goes once the name is answered.
  locate(p, 5, 18);
  printText(p, " ", join);
  clearRow(p, 21);
  clearRow(p, 22);
  if (raw == "P" || raw == "p") {
    form.nameMode = 'P';
    return Step::restart;
  }
  if (raw == "B" || raw == "b") {
    form.nameMode = 'B';
    return Step::restart;
  }
  if (isEsc(raw)) return Step::stop;
  std::string name = cleanInput(raw, true);
  if (name.empty()) return p.editor.changeMode ? Step::next : Step::stop;
  // A record whose mode is neither letter is taken as a business record, as its label shows.
  char mode = form.nameMode == 'P' ? 'P' : 'B';
  if (mode == 'P') {
    Verdict checked = record::checkPersonalName(name);
    if (!checked.accepted()) {
      showRefusal(p, checked.refusal, record::FormField::personalName);
      return Step::restart;
    }
    name = checked.value;
  }
  if (Verdict kept = record::checkStoredName(name); !kept.accepted()) {
    showRefusal(p, kept.refusal, record::FormField::personalName);
    return Step::restart;
  }
  // The mode is stored together with the name, so that a refused personal name never leaves a
  // business name marked as personal.
  putLeft(record, record::fields::nameMode, std::string(1, mode));
  putLeft(record, record::fields::name, name);
  sortKeyTest(p, form, 'N');
  return Step::next;
}

// Organization, street and city: free text through the clean-up.
struct TextField {
  int row;
  int maxLength;
  Field field;
  char sortKey;     // 0: the file is never sorted by it
  bool postOffice;  // "P.O." is stored as "PO"
  shell::HelpTopic help;
};
constexpr TextField kOrganizationField{7,   25,    record::fields::organization,
                                       'O', false, shell::HelpTopic::formOrganization};
constexpr TextField kStreetField{9, 20,   record::fields::street,
                                 0, true, shell::HelpTopic::formStreet};
constexpr TextField kCityField{11,  18,    record::fields::city,
                               'C', false, shell::HelpTopic::formCity};

Step askText(Program& p, EntryForm& form, Record& record, const TextField& f,
             const std::string* defaultValue) {
  p.helpTopic = f.help;
  std::string raw = editField(p, f.row, kAnswerColumn, f.maxLength);
  if (isEsc(raw)) return Step::stop;
  std::string answer = cleanInput(raw, false);
  if (answer.empty() && p.editor.changeMode) return Step::next;
  if (answer.empty() && defaultValue) {
    showDefault(p, f.row, *defaultValue);
    answer = *defaultValue;
  }
  if (f.postOffice) answer = record::replacePostOffice(answer);
  putLeft(record, f.field, answer);
  if (f.sortKey) sortKeyTest(p, form, f.sortKey);
  return Step::next;
}

Step askState(Program& p, EntryForm& form, Record& record) {
  for (;;) {
    p.helpTopic = shell::HelpTopic::formState;
    std::string answer = editField(p, 13, kAnswerColumn, 2);
    clearRow(p, 21);
    clearRow(p, 22);
    if (answer.empty() && p.editor.changeMode) return Step::next;
    if (isEsc(answer)) return Step::stop;
    if (answer.empty()) {
      showDefault(p, 13, form.defaults.state);
      answer = form.defaults.state;
    }
    if (!record::isBlank(answer)) {
      Verdict checked = record::checkStateCode(answer);
      if (!checked.accepted()) {
        showRefusal(p, checked.refusal, record::FormField::state);
        continue;
      }
      answer = checked.value;
    }
    putLeft(record, record::fields::state, answer);
    sortKeyTest(p, form, 'S');
    return Step::next;
  }
}

Step askPostalCode(Program& p, EntryForm& form, Record& record) {
  for (;;) {
    p.helpTopic = shell::HelpTopic::formPostalCode;
    std::string answer = editField(p, 15, kAnswerColumn, record::kPostalCodeWidth);
    clearRow(p, 21);
    clearRow(p, 22);
    if (answer.empty() && p.editor.changeMode) return Step::next;
    if (isEsc(answer)) return Step::stop;
    // The default postal code belongs to the default city and state only.
    const EntryDefaults& d = form.defaults;
    if (answer.empty() &&
        getField(record, record::fields::city) == padded(d.city, record::fields::city.width) &&
        getField(record, record::fields::state) == padded(d.state, record::fields::state.width)) {
      showDefault(p, 15, d.postalCode);
      answer = d.postalCode;
    }
    if (!record::isBlank(answer)) {
      Verdict checked = record::checkPostalCode(answer, getField(record, record::fields::state));
      if (!checked.accepted()) {
        showRefusal(p, checked.refusal, record::FormField::postalCode);
        continue;
      }
      answer = checked.value;
    }
    putLeft(record, record::fields::postalCode, answer);
    sortKeyTest(p, form, 'P');
    return Step::next;
  }
}

Step askTelephone(Program& p, EntryForm& form, Record& record) {
  for (;;) {
    p.helpTopic = shell::HelpTopic::formTelephone;
    std::string typed =
        editField(p, 17, kAnswerColumn, record::kTelephoneWidth, record::CharClass::telephone);
    std::string answer = typed;
    clearRow(p, 21);
    clearRow(p, 22);
    if (answer.empty() && p.editor.changeMode) return Step::next;
    if (isEsc(answer)) return Step::stop;
    if (!record::isBlank(answer)) {
      Verdict checked = record::checkTelephone(answer);
      if (!checked.accepted()) {
        showRefusal(p, checked.refusal, record::FormField::telephone);
        continue;
      }
      // Stored as digits alone.
      answer = checked.value;
      if (answer.size() == 7 && form.command == EntryCommand::addRecords) {
        // A local number gets the default area code in front of it; the number shown covers
        // all that was typed.
        locate(p, 17, kAnswerColumn);
        setColour(p, kYellow);
        printText(p, form.defaults.areaCode, join);
        setColour(p, kLightGrey);
        std::size_t shown = form.defaults.areaCode.size() + answer.size();
        printText(p, answer + std::string(typed.size() > shown ? typed.size() - shown : 0, ' '),
                  join);
        setColour(p, p.colours.text);
        answer = form.defaults.areaCode + answer;
      }
    }
    putRight(record, record::fields::telephone, answer);
    sortKeyTest(p, form, 'T');
    return Step::next;
  }
}

Step askIdCode(Program& p, EntryForm& form, Record& record) {
  p.helpTopic = shell::HelpTopic::formIdCode;
  std::string answer = editField(p, 19, kAnswerColumn, 7);
  if (answer.empty() && p.editor.changeMode) return Step::next;
  if (isEsc(answer)) return Step::stop;
  if (answer.empty()) {
    showDefault(p, 19, form.defaults.idCode);
    answer = form.defaults.idCode;
  }
  putLeft(record, record::fields::idCode, answer);
  sortKeyTest(p, form, 'I');
  return Step::next;
}

void warnIfConflict(Program& p, const Record& record) {
  if (!p.editor.changeMode) return;
  warnStatePostalConflict(p, getField(record, record::fields::postalCode),
                          getField(record, record::fields::state));
}

// On the form Home goes back to the name field; the flag holds while the form runs.
struct HomeToTheName {
  explicit HomeToTheName(Program& program) : p(program) { p.editor.homeEndsField = true; }
  ~HomeToTheName() { p.editor.homeEndsField = false; }
  HomeToTheName(const HomeToTheName&) = delete;
  HomeToTheName& operator=(const HomeToTheName&) = delete;
  Program& p;
};

}  // namespace

void drawEntryLabels(Program& p, EntryCommand command, char nameMode) {
  const ColourRoles& c = p.colours;
  locate(p, 5, 20);
  if (nameMode == 'P') {
    setColour(p, c.text);
    printText(p, "PERSONAL NAME:", join);
  } else {
    setColour(p, c.accent);
    printText(p, "BUSINESS NAME:", join);
  }
  setColour(p, c.text);
  for (int i = kOrganization; i <= kIdCode; ++i) {
    locate(p, 5 + 2 * i, 20);
    printText(p, std::string(fieldLabels[static_cast<std::size_t>(i)]) + ":", join);
  }
  if (command != EntryCommand::deleteRecords) {
    setColour(p, kYellow);
    locate(p, 5, 18);
    printText(p, "*", join);
    locate(p, 21, 18);
    printText(p, std::string("* ENTER ") + kGrave + "B' OR " + kGrave + "P' TO SWITCH NAME MODES",
              join);
    setColour(p, c.text);
  }
}

EntryOutcome runEntryForm(Program& p, EntryForm& form, Record& record) {
  HomeToTheName homeToTheName(p);
  // Each pass starts at the labels: after a switch of name mode, a refused personal name, or
  // Home pressed in any field.
  for (;;) {
    drawEntryLabels(p, form.command, form.nameMode);
    p.editor.homeRequested = false;

    Step step = askName(p, form, record);
    if (step == Step::restart) continue;
    if (step == Step::stop) return EntryOutcome::stopped;

    if (askText(p, form, record, kOrganizationField, nullptr) == Step::stop ||
        askText(p, form, record, kStreetField, nullptr) == Step::stop ||
        askText(p, form, record, kCityField, &form.defaults.city) == Step::stop) {
      return EntryOutcome::stopped;
    }
    warnIfConflict(p, record);
    if (askState(p, form, record) == Step::stop) return EntryOutcome::stopped;
    warnIfConflict(p, record);
    if (askPostalCode(p, form, record) == Step::stop ||
        askTelephone(p, form, record) == Step::stop || askIdCode(p, form, record) == Step::stop) {
      return EntryOutcome::stopped;
    }
    if (!p.editor.homeRequested) return EntryOutcome::completed;
  }
}

}  // namespace pelidor::entry
