// SPDX-License-Identifier: GPL-3.0-or-later
// CHANGE RECORDS and DELETE RECORDS.
#include "entry/change_delete.h"

#include "datafile/header_stamp.h"
#include "datafile/list_file.h"
#include "record/names.h"
#include "shell/field_editor.h"
#include "shell/key_reader.h"
#include "shell/screen.h"
#include "shell/texts.h"

namespace pelidor::entry {
namespace {

using namespace shell;
using datafile::ListFile;
using record::Record;
namespace fields = record::fields;
namespace header = record::header;

int digitsOf(int value) {
  return static_cast<int>(std::to_string(value).size());
}

// Asks for a record number until it names a record of the file. Returns its file record
// number, or 0 when the user gave none (empty, Esc, zero).
int askRecordNumber(Program& p, const ListFile& file) {
  for (;;) {
    locate(p, 3, 1);
    setColour(p, p.colours.text, kBlack);
    printText(p, "ENTER RECORD NUMBER:", join);
    p.helpTopic = shell::HelpTopic::recordNumber;
    std::string answer = editField(p, 3, 22, digitsOf(file.lastRecord), record::CharClass::digits);
    clearRow(p, 6);
    if (answer == platform::keys::kEsc) return 0;
    long number = answerNumber(answer);
    if (number == 0) return 0;
    if (number + 1 <= file.lastRecord) return static_cast<int>(number + 1);
    locate(p, 6, 1);
    setColour(p, p.colours.alert);
    printText(p, "Record number", join);
    printNumber(p, number, join);
    printText(p, "is invalid.  File contains only", join);
    printNumber(p, file.lastRecord - 1, join);
    printText(p, "records.", join);
    setColour(p, p.colours.text);
  }
}

// The header after changes or deletions: the count (unchanged here), the sort state, today's
// date and the program tag; the description stays as stored.
void setHeaderFields(Program& p, Record& h, const ListFile& file) {
  datafile::stampHeader(h,
                        {.lastRecord = file.lastRecord,
                         .sortState = file.sortState,
                         .date = datafile::HeaderChange::Date::today},
                        p.platform.clock->dateText());
}

void writeHeader(Program& p, ListFile& file) {
  datafile::readRecord(p, file, 1);
  setHeaderFields(p, file.buffer, file);
  datafile::writeRecord(p, file, 1);
  datafile::syncListFile(p, file);
}

bool isUnsorted(const std::string& sortState) {
  return !sortState.empty() && sortState[0] == '\0';
}

void changeRecord(Program& p, ListFile& file, int n) {
  EntryForm form;
  form.command = EntryCommand::changeRecords;
  form.nameMode = static_cast<char>(file.buffer[0]);
  form.sortState = file.sortState;
  form.sortStateValid = true;
  p.editor.changeMode = true;
  p.editor.homeRequested = false;
  EntryOutcome outcome = runEntryForm(p, form, file.buffer);
  p.editor.changeMode = false;
  if (outcome == EntryOutcome::completed) {
    if (!form.sortStateValid && !isUnsorted(file.sortState)) {
      // The list leaves its sort order: the header says so before the record is written, so
      // that whatever stops the program it never claims an order the entries are not in.
      file.sortState = std::string(1, '\0');
      Record changed = file.buffer;
      writeHeader(p, file);
      file.buffer = changed;
    }
    datafile::writeRecord(p, file, n);
    datafile::syncListFile(p, file);
    p.editor.fileModified = true;
    locate(p, 21, 33);
    setColour(p, p.colours.accent);
    printText(p, "RECORD CHANGED", join);
  } else {
    locate(p, 21, 33);
    setColour(p, p.colours.frame);
    printText(p, "CHANGE ABORTED", join);
  }
}

// A yes/no question on row 21 whose default N stands at `answerColumn`; true for Y.
bool confirm(Program& p, int column, std::string_view question, int answerColumn) {
  p.helpTopic = shell::HelpTopic::confirmRecord;
  locate(p, 21, column);
  printText(p, question, join);
  setColour(p, kYellow);
  locate(p, 21, answerColumn);
  printText(p, "N", join);
  for (;;) {
    locate(p, 21, answerColumn, shown);
    std::string key = pollKeyClockRunning(p);
    if (key == "Y") return true;
    if (key == "N" || key == platform::keys::kEnter || key == platform::keys::kEsc) return false;
  }
}

void deleteRecord(Program& p, ListFile& file, int n) {
  setColour(p, p.colours.text);
  bool erase = confirm(p, 26, "DELETE ABOVE RECORD? (Y/N) ", 53);
  if (erase) {
    setColour(p, kYellow);
    erase = confirm(p, 16, "ABOVE RECORD WILL BE DELETED.  CONTINUE? (Y/N) ", 63);
  }
  if (erase) {
    file.buffer.fill(record::kDeletedByte);
    datafile::writeRecord(p, file, n);
    datafile::syncListFile(p, file);
    p.editor.fileModified = true;
  }
  setCursor(p, hidden);
  setColour(p, p.colours.accent);
  locate(p, 21, 1);
  printText(p, std::string(239, ' '), join);
  if (erase) {
    locate(p, 21, 27);
    printText(p, "ABOVE RECORD DELETED", join);
  } else {
    locate(p, 21, 31);
    printText(p, "RECORD NOT DELETED", join);
  }
}

// One pass: the title, the record number, the record on the form, the change or deletion.
void oneRecord(Program& p, ListFile& file, EntryCommand command) {
  const bool change = command == EntryCommand::changeRecords;
  drawFrame(p);
  locate(p, 1, 32);
  printText(p, change ? " CHANGE RECORDS " : " DELETE RECORDS ", join);

  int n = askRecordNumber(p, file);
  if (n == 0) return;
  datafile::readRecord(p, file, n);
  if (record::isDeletedRecord(file.buffer)) {
    locate(p, 18, 28);
    setColour(p, kYellow);
    printText(p, "RECORD HAS BEEN DELETED", join);
    setColour(p, p.colours.text);
    p.editor.changeMode = false;
    return;
  }
  if (change) {
    locate(p, 3, 31);
    setColour(p, kYellow);
    printText(p, "TO SKIP A FIELD, " + p.enterKeyLabel + ".", join);
    setColour(p, p.colours.text);
  }
  drawEntryLabels(p, command, static_cast<char>(file.buffer[0]));
  showRecordInForm(p, file.buffer);
  if (change) {
    changeRecord(p, file, n);
  } else {
    deleteRecord(p, file, n);
  }
}

// The same while the program is ending: as much as can still be written, with no message.
void writeHeaderOnTheWayOut(Program& p, ListFile& file) {
  if (datafile::tryReadRecord(file, 1)) return;
  setHeaderFields(p, file.buffer, file);
  if (datafile::tryWriteRecord(file, 1)) return;
  (void)platform::syncFile(file.file);
}

}  // namespace

void showRecordInForm(Program& p, const Record& record) {
  setColour(p, kYellow);
  std::string name = getField(record, record::fields::name);
  if (record[0] != 'B') name = record::naturalOrderName(record::splitPersonalName(name));
  locate(p, 5, 40);
  printText(p, name, join);
  const record::Field shownFields[] = {record::fields::organization, record::fields::street,
                                       record::fields::city,         record::fields::state,
                                       record::fields::postalCode,   record::fields::telephone,
                                       record::fields::idCode};
  int row = 7;
  for (const record::Field& field : shownFields) {
    locate(p, row, 40);
    printText(p, getField(record, field), join);
    row += 2;
  }
  setColour(p, p.colours.text);
}

void changeOrDeleteRecords(Program& p, EntryCommand command) {
  ListFile& file = datafile::openFile(p);
  p.editor.fileModified = false;
  try {
    bool again = true;
    while (again) {
      oneRecord(p, file, command);
      again = command == EntryCommand::changeRecords
                  ? choiceFooter(p, 22, "TO CHANGE ANOTHER RECORD", "PRESS <C>")
                  : choiceFooter(p, 22, "TO DELETE ANOTHER RECORD", "PRESS <D>");
    }
    if (p.editor.fileModified) writeHeader(p, file);
  } catch (ProgramEnd&) {
    if (p.editor.fileModified) writeHeaderOnTheWayOut(p, file);
    throw;
  }
}

void changeRecords(Program& p) {
  changeOrDeleteRecords(p, EntryCommand::changeRecords);
}

void deleteRecords(Program& p) {
  changeOrDeleteRecords(p, EntryCommand::deleteRecords);
}

}  // namespace pelidor::entry
