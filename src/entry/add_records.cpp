// SPDX-License-Identifier: GPL-3.0-or-later
// ADD RECORDS: the default-data screen, then the entry form once per new record with the
// choice to store, correct or drop it, the summary, and the header rewrite. Every stored record
// is flushed to the disk together with a header that counts it, so the file is complete after
// each record, whatever happens to the program afterwards.
#include "entry/add_records.h"

#include <algorithm>

#include "datafile/header_stamp.h"
#include "datafile/list_file.h"
#include "entry/entry_form.h"
#include "entry/refusals.h"
#include "record/places.h"
#include "record/telephone.h"
#include "record/text.h"
#include "record/typed_text.h"
#include "shell/field_editor.h"
#include "shell/key_reader.h"
#include "shell/screen.h"
#include "shell/texts.h"

namespace pelidor::entry {
namespace {

using namespace shell;
using datafile::ListFile;
using record::Record;
namespace header = record::header;

struct AddRun {
  int startingLast = 1;      // lastRecord when the command began
  int runningLast = 1;       // the last record stored so far
  bool headerOnDisk = true;  // false while a new file's header is still unwritten (NULs)
};

bool isEsc(const std::string& answer) {
  return answer == platform::keys::kEsc;
}

// Rows 21 to 24 but the last column of row 24, which printing there would scroll.
void clearChoiceRows(Program& p) {
  locate(p, 21, 1);
  printText(p, std::string(319, ' '), join);
}

void drawTitle(Program& p) {
  drawFrame(p);
  locate(p, 1, 33);
  printText(p, " ADD RECORDS ", join);
  setColour(p, p.colours.text, kBlack);
}

EntryDefaults askDefaults(Program& p) {
  drawTitle(p);
  locate(p, 7, 1);
  printText(p, "ENTER DEFAULT DATA:", join);
  const std::pair<int, std::string_view> labels[] = {{10, fieldLabels[kCity]},
                                                     {12, fieldLabels[kState]},
                                                     {14, fieldLabels[kPostalCode]},
                                                     {16, "AREA CODE"},
                                                     {18, fieldLabels[kIdCode]}};
  for (const auto& [row, label] : labels) {
    locate(p, row, 20);
    printText(p, std::string(label) + ":", join);
  }

  EntryDefaults d;
  p.helpTopic = shell::HelpTopic::defaultCity;
  std::string answer = editField(p, 10, 40, 18);
  if (!isEsc(answer)) d.city = record::cleanInput(answer, false);

  for (;;) {
    p.helpTopic = shell::HelpTopic::defaultState;
    answer = editField(p, 12, 40, 2);
    clearRow(p, 21);
    clearRow(p, 22);
    if (answer.empty() || isEsc(answer)) break;
    record::Verdict checked = record::checkStateCode(answer);
    if (checked.accepted()) {
      d.state = checked.value;
      break;
    }
    showRefusal(p, checked.refusal, record::FormField::state);
  }

  // A default postal code only makes sense for a default city in a default state.
  while (!d.city.empty() && !d.state.empty()) {
    p.helpTopic = shell::HelpTopic::defaultPostalCode;
    answer = editField(p, 14, 40, record::kPostalCodeWidth);
    clearRow(p, 21);
    clearRow(p, 22);
    if (answer.empty() || isEsc(answer)) break;
    record::Verdict checked = record::checkPostalCode(answer, d.state);
    if (checked.accepted()) {
      d.postalCode = checked.value;
      break;
    }
    showRefusal(p, checked.refusal, record::FormField::postalCode);
  }

  for (;;) {
    p.helpTopic = shell::HelpTopic::defaultAreaCode;
    answer = editField(p, 16, 40, record::kAreaCodeWidth, record::CharClass::telephone);
    clearRow(p, 21);
    clearRow(p, 22);
    // Spaces alone leave the form without a default area code, rather than being refused as
    // an area code that is not 3 digits long.
    if (isEsc(answer) || record::isBlank(answer)) break;
    record::Verdict checked = record::checkAreaCode(answer);
    if (checked.accepted()) {
      d.areaCode = checked.value;
      break;
    }
    showRefusal(p, checked.refusal, record::FormField::areaCode);
  }

  p.helpTopic = shell::HelpTopic::defaultIdCode;
  answer = editField(p, 18, 40, 7);
  if (!isEsc(answer)) d.idCode = answer;
  return d;
}

// The header as the end of the command writes it, for `lastRecord`: the count, the held sort
// state and description, the program tag, and today's date once the file was modified.
void setHeaderFields(Program& p, Record& h, int lastRecord, const std::string& sortState) {
  using Date = datafile::HeaderChange::Date;
  record::putLeft(h, record::header::description, p.description);
  record::putLeft(h, record::header::reserved, "");
  datafile::stampHeader(h,
                        {.lastRecord = lastRecord,
                         .sortState = sortState,
                         .date = p.editor.fileModified ? Date::today : Date::ifNone},
                        p.platform.clock->dateText());
}

void writeHeader(Program& p, ListFile& file, const AddRun& run) {
  file.lastRecord = run.runningLast;
  datafile::readRecord(p, file, 1);
  setHeaderFields(p, file.buffer, run.runningLast, file.sortState);
  datafile::writeRecord(p, file, 1);
  datafile::syncListFile(p, file);
}

// The same while the program is ending (window closed, program stopped, a failure): as much as
// can still be written, with no further message.
void writeHeaderOnTheWayOut(Program& p, ListFile& file, const AddRun& run) {
  if (datafile::tryReadRecord(file, 1)) return;
  setHeaderFields(p, file.buffer, run.runningLast, file.sortState);
  if (datafile::tryWriteRecord(file, 1)) return;
  (void)platform::syncFile(file.file);
}

// Appends the record in the buffer, then the header that counts it, each flushed to the disk.
// A new file gets its header before its first record: a record behind a header of NULs would
// make the file unreadable as a list if the program stopped between the two.
void storeRecord(Program& p, ListFile& file, AddRun& run) {
  int next = run.runningLast + 1;
  file.sortState = std::string(1, '\0');
  p.editor.fileModified = true;
  if (!run.headerOnDisk) {
    Record entry = file.buffer;
    writeHeader(p, file, run);
    file.buffer = entry;
    run.headerOnDisk = true;
  }
  datafile::writeRecord(p, file, next);
  datafile::syncListFile(p, file);
  run.runningLast = next;
  writeHeader(p, file, run);
}

void showFileFull(Program& p) {
  beep(p);
  locate(p, 11, 19);
  setColour(p, p.colours.alert);
  printText(p, "FILE IS FULL - NO MORE RECORDS CAN BE ADDED", join);
  setColour(p, p.colours.text);
}

enum class Choice { store, correct, drop };

Choice askWhatToDo(Program& p) {
  p.helpTopic = shell::HelpTopic::addChoice;
  clearRow(p, 3);
  setColour(p, p.colours.text);
  locate(p, 21, 1);
  printText(p, ruleLine, join);
  const std::pair<std::string_view, std::string_view> lines[] = {
      {"TO ADD ABOVE RECORD", p.enterKeyLabel},
      {"TO CHANGE ABOVE RECORD", "PRESS <C>"},
      {"TO STOP (ABOVE RECORD WILL NOT BE ADDED)", "PRESS <S>"}};
  int row = 22;
  for (const auto& [text, keyText] : lines) {
    locate(p, row++, 10);
    printText(p, text, join);
    tabTo(p, 55);
    printText(p, keyText, join);
  }
  for (;;) {
    std::string key = pollKeyClockRunning(p);
    if (key == platform::keys::kEnter) return Choice::store;
    if (key == "C") return Choice::correct;
    if (key == "S") return Choice::drop;
  }
}

// New records, one form each, until the user ends the run (an empty name, Esc, S) or the file
// cannot take another record.
void addRecordLoop(Program& p, ListFile& file, AddRun& run, EntryForm& form) {
  for (;;) {
    drawTitle(p);
    if (run.runningLast >= record::kMostRecords) {
      showFileFull(p);
      return;
    }
    // The form fills every field; the last 12 bytes are spaces first, so that a new record's
    // filler is spaces.
    std::fill(file.buffer.end() - 12, file.buffer.end(), ' ');
    p.editor.changeMode = false;
    EntryOutcome outcome = runEntryForm(p, form, file.buffer);
    p.editor.changeMode = false;
    for (;;) {
      if (outcome == EntryOutcome::stopped) return;
      Choice choice = askWhatToDo(p);
      if (choice == Choice::store) {
        storeRecord(p, file, run);
        break;
      }
      if (choice == Choice::drop) {
        clearRow(p, 4);
        clearChoiceRows(p);
        return;
      }
      p.editor.changeMode = true;
      locate(p, 3, 1);
      setColour(p, kYellow);
      printText(p,
                "ENTER CHANGES.  TO SKIP A FIELD, " + p.enterKeyLabel + ".  TO ABORT, PRESS <ESC>.",
                join);
      setColour(p, p.colours.text);
      clearChoiceRows(p);
      outcome = runEntryForm(p, form, file.buffer);
      p.editor.changeMode = false;
    }
  }
}

// The counts and the continue footer; true when the user goes on adding.
bool showSummary(Program& p, const AddRun& run) {
  locate(p, 21, 18);
  setColour(p, p.colours.accent);
  printText(p, "RECORDS ADDED:", join);
  printNumber(p, run.runningLast - run.startingLast, join);
  printText(p, "  TOTAL RECORDS IN FILE:", join);
  printNumber(p, run.runningLast - 1, join);
  return choiceFooter(p, 22, "TO CONTINUE ADDING RECORDS", "PRESS <C>");
}

}  // namespace

void addRecords(Program& p) {
  ListFile& file = datafile::openFile(p);
  // The buffer holds record 1, read by the open.
  AddRun run{file.lastRecord, file.lastRecord, !record::isAllNul(file.buffer)};
  p.editor.fileModified = false;
  try {
    bool goOn = true;
    while (goOn) {
      EntryForm form;
      form.command = EntryCommand::addRecords;
      form.nameMode = 'P';
      form.defaults = askDefaults(p);
      addRecordLoop(p, file, run, form);
      goOn = showSummary(p, run);
    }
    writeHeader(p, file, run);
  } catch (ProgramEnd&) {
    writeHeaderOnTheWayOut(p, file, run);
    throw;
  }
}

}  // namespace pelidor::entry
