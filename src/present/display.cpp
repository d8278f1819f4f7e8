// SPDX-License-Identifier: GPL-3.0-or-later
// DISPLAY RECORDS: the range question, the records two lines each with a pause every ten, the
// count of records shown and the footer.
#include "present/display.h"

#include "datafile/list_file.h"
#include "present/record_format.h"
#include "present/record_range.h"
#include "shell/key_reader.h"
#include "shell/screen.h"
#include "shell/texts.h"

namespace pelidor::present {
namespace {

using namespace shell;

constexpr int kRecordsPerPage = 10;

// Lists the range from row 2 on; returns how many records were shown.
long listRecords(Program& p, datafile::ListFile& file, const RecordRange& range) {
  clearScreen(p);
  printText(p, "", newline);
  long shownCount = 0;
  int onPage = 0;
  for (long r = range.first; r <= range.last; ++r) {
    int n = static_cast<int>(r + 1);
    datafile::readRecord(p, file, n);
    showRecordLines(p, n, file.buffer);
    ++shownCount;
    if (++onPage < kRecordsPerPage) continue;
    onPage = 0;
    printText(p, "", newline);
    setColour(p, kYellow);
    tabTo(p, 15);
    printText(p, "TO CONTINUE, PRESS ANY KEY; TO STOP, PRESS <ESC>", newline);
    p.helpTopic = HelpTopic::recordPage;
    std::string key = waitKeyClockStopped(p);
    setColour(p, p.colours.text);
    clearRow(p, 23);
    locate(p, 22, 1);
    if (key == platform::keys::kEsc) break;
  }
  return shownCount;
}

}  // namespace

void displayRecords(Program& p) {
  datafile::ListFile& file = datafile::openFile(p);
  do {
    drawFrame(p);
    locate(p, 1, 31);
    printText(p, " DISPLAY RECORDS ", join);
    RecordRange range = askRecordRange(p, RangeCommand::display);
    long shownCount = range.accepted ? listRecords(p, file, range) : 0;
    for (int i = 0; i < 4; ++i) printText(p, "", newline);
    if (range.accepted) {
      // The listing has scrolled row 1 away: the file name comes back now, the clock at the
      // next key poll.
      clearRow(p, 1);
      locate(p, 1, 1);
      setColour(p, p.colours.accent);
      printText(p, p.selectedFile, join);
      p.lastTimeSeen.clear();
    }
    locate(p, 21, 25);
    setColour(p, p.colours.accent);
    printText(p, "RECORDS DISPLAYED:", join);
    printNumber(p, shownCount, join);
    printText(p, "OF", join);
    printNumber(p, file.lastRecord - 1, newline);
  } while (choiceFooter(p, 22, "TO DISPLAY AGAIN", "PRESS <D>"));
}

}  // namespace pelidor::present
