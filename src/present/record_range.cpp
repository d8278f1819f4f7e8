// SPDX-License-Identifier: GPL-3.0-or-later
// The record-range question.
#include "present/record_range.h"

#include "datafile/list_file.h"
#include "shell/field_editor.h"
#include "shell/screen.h"

namespace pelidor::present {

int digitCount(long value) {
  int digits = 1;
  // Dividing by ten until one digit is left: 999 gives 3, 1000 gives 4 and 0 gives 1.
  for (value = value < 0 ? -value : value; value >= 10; value /= 10) ++digits;
  return digits;
}

RecordRange askRecordRange(shell::Program& p, RangeCommand command) {
  using namespace shell;
  const datafile::ListFile& file = datafile::openFile(p);
  p.printCounters = PrintCounters{};
  // Record 1 of the file is its header, so the user's records number one less than the last
  // record.
  long count = file.lastRecord - 1;
  const ColourRoles& c = p.colours;

  locate(p, 4, 1);
  setColour(p, c.text, kBlack);
  printText(p, "FILE CONTAINS", join);
  setColour(p, kYellow);
  printNumber(p, count, join);
  setColour(p, c.text);
  printText(p, "RECORDS ", join);
  // A zero byte at the start of the sort state marks an unsorted list; the empty() test keeps the
  // index valid.
  if (!file.sortState.empty() && file.sortState[0] == '\0') {
    setColour(p, kYellow);
    printText(p, "UNSORTED", newline);
  } else {
    printText(p, "SORTED BY ", join);
    setColour(p, kYellow);
    printText(p, file.sortState, newline);
  }
  setColour(p, c.text);

  locate(p, 6, 1);
  printText(p, "RECORD RANGE TO ", join);
  printText(p, command == RangeCommand::display ? "DISPLAY" : "PRINT -", join);
  tabTo(p, 24);
  printText(p, " - FIRST RECORD: ", join);
  int width = digitCount(file.lastRecord);
  RecordRange range;
  p.helpTopic = shell::HelpTopic::recordRange;
  std::string answer = editField(p, 6, 41, width, record::CharClass::digits);
  // Esc counts as 0 and so fails the range test below. In a file without records every answer
  // fails it, and the range goes back unaccepted.
  range.first = answer == platform::keys::kEsc ? 0 : answerNumber(answer);
  if (range.first < 1 || range.first > count) return range;

  locate(p, 6, 49);
  printText(p, "LAST RECORD: ", join);
  answer = editField(p, 6, 62, width, record::CharClass::digits);
  range.last = answer == platform::keys::kEsc ? 0 : answerNumber(answer);
  // Esc or 0 here does not cancel: it means the first record alone. With 50 records and a first
  // record of 10, a last record of 80 is lowered to 50, while 5 returns the range unaccepted.
  if (range.last == 0) {
    range.last = range.first;
  } else if (range.last > count) {
    range.last = count;
  } else if (range.last < range.first) {
    return range;
  }
  range.accepted = true;
  return range;
}

}  // namespace pelidor::present
