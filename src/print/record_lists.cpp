// SPDX-License-Identifier: GPL-3.0-or-later
// PRINT RECORD LISTS: the questions, then pages of 50 record lines in condensed print with a
// header on each page, and closing lines with the counts. A printer that stops while the
// records print shows the off-line message, and the record under way is printed again, whole;
// a printer that fails in any other way ends the run with its reason on screen.
#include "print/record_lists.h"

#include "datafile/list_file.h"
#include "platform/keys.h"
#include "present/record_format.h"
#include "present/record_range.h"
#include "print/print_setup.h"
#include "print/printer_output.h"
#include "record/text.h"
#include "shell/error_trap.h"
#include "shell/screen.h"
#include "shell/texts.h"

namespace pelidor::print {
namespace {

using namespace shell;
using record::getField;
namespace fields = record::fields;

constexpr int kLinesPerPage = 57;  // 7 header lines and 50 record lines
constexpr int kRetryPaceMs = 500;  // the least time between two attempts at a record
constexpr const char* kIdHeading = "ID CODE-------";

// Printer columns and centring of one layout.
struct Layout {
  const platform::PrinterLanguage* language = nullptr;
  int idWidth = 0;      // 2 with ID codes
  int centreShift = 0;  // moves a list without ID codes towards the middle of the page
  int margin = 0;       // added to every column of the table
  std::string idHeading;
};

struct ListRun {
  Program& p;
  datafile::ListFile& file;
  Printer printer;
  Layout layout;
  int pageNumber = 1;
  int lineCount = 0;
  std::string dateText;
  std::string timeText;
};

// MM-DD-YYYY as MARCH 5, 1990.
std::string longDate(const std::string& date) {
  int month = std::stoi(date.substr(0, 2));
  std::string day = date[3] == '0' ? date.substr(4, 1) : date.substr(3, 2);
  std::string name = month >= 1 && month <= 12 ? std::string(monthNames[month]) : "";
  return name + " " + day + ", " + date.substr(6, 4);
}

// HH:MM:SS as 9:05 AM or 12:30 PM.
std::string shortTime(const std::string& time) {
  int hour = std::stoi(time.substr(0, 2));
  std::string suffix = " AM";
  if (hour >= 12) {
    suffix = " PM";
    if (hour > 12) hour -= 12;
  }
  if (hour == 0) hour = 12;
  return std::to_string(hour) + time.substr(2, 3) + suffix;
}

std::string sortText(const datafile::ListFile& file) {
  if (!file.sortState.empty() && file.sortState[0] == '\0') return "UNSORTED";
  return "SORTED BY " + file.sortState;
}

// Reads a record into the buffer. While the record steps run, a failure fails the attempt
// like a printer failure; before and after them it ends the program.
bool readForRun(ListRun& run, int n) {
  if (!run.printer.catching) {
    datafile::readRecord(run.p, run.file, n);
    return true;
  }
  if (run.printer.failed) return false;
  if (platform::Condition c = datafile::tryReadRecord(run.file, n)) {
    failAttempt(run.printer, c);
    return false;
  }
  return true;
}

void pageHeader(ListRun& run) {
  Printer& out = run.printer;
  const Layout& l = run.layout;
  int m = l.margin;
  const platform::PrinterLanguage& language = *l.language;
  printerText(out, language.listPitch, join);

  std::string page = numberWithSign(run.pageNumber);
  printerTab(out, 1 + m);
  printerText(out, run.dateText, join);
  printerTab(out, 122 + m + 4 * l.idWidth - static_cast<int>(page.size()));
  printerText(out, "PAGE" + page, join);
  printerTab(out, 1 + m);
  printerText(out, run.timeText, newline);

  if (!readForRun(run, 1)) return;
  std::string title = record::trimRight(getField(run.file.buffer, record::header::description));
  int half = static_cast<int>(title.size()) / 2;
  std::string spaces(
      static_cast<std::size_t>(language.titleCentre + l.idWidth + l.centreShift / 2 - half), ' ');
  printerText(out, language.titleOn + spaces + title + language.titleOff, newline);

  std::string sorted = sortText(run.file);
  printerTab(out, 1 + m);
  int indent = 64 + 2 * l.idWidth - static_cast<int>(sorted.size()) / 2;
  printerText(out, std::string(static_cast<std::size_t>(indent), ' ') + sorted, newline);

  const platform::PrinterCodes& underSort = language.underSortLine;
  printerText(out, underSort.bytes, underSort.endsLine ? newline : join);

  printerTab(out, 1 + m);
  printerText(out, "#", join);
  printerTab(out, 7 + m);
  printerText(out, fieldLabels[kName], join);
  printerTab(out, 34 + m);
  printerText(out, fieldLabels[kOrganization], join);
  printerTab(out, 60 + m);
  printerText(out, "STREET / PO BOX", join);
  printerTab(out, 81 + m);
  printerText(out, fieldLabels[kCity], join);
  printerTab(out, 100 + m);
  printerText(out, "ST POST CODE  TELEPHONE    " + l.idHeading.substr(0, 7), newline);

  printerTab(out, 1 + m);
  std::string rule = "----- " + std::string(26, '-') + " " + std::string(25, '-') + " " +
                     std::string(20, '-') + " ------------------ -- ---------- ------------ ";
  printerText(out, rule + (l.idHeading.empty() ? "" : l.idHeading.substr(7)), newline);

  if (out.failed) return;  // a page break that failed is repeated whole
  run.lineCount = 7;
  ++run.pageNumber;
}

void recordLine(ListRun& run, long entry) {
  Printer& out = run.printer;
  const record::Record& r = run.file.buffer;
  int m = run.layout.margin;
  printerTab(out, 1 + m);
  printerText(out, numberWithSign(entry).substr(1), join);
  printerTab(out, 7 + m);
  printerText(out, present::formatNameLine(r).substr(0, 26), join);
  printerTab(out, 34 + m);
  printerText(out, getField(r, record::fields::organization), join);
  printerTab(out, 60 + m);
  printerText(out, getField(r, record::fields::street), join);
  printerTab(out, 81 + m);
  printerText(out, getField(r, record::fields::city), join);
  printerTab(out, 100 + m);
  printerText(out, getField(r, record::fields::state), join);
  printerTab(out, 103 + m);
  printerText(out, present::formatPostalCode(getField(r, record::fields::postalCode)), join);

  std::string phone = getField(r, record::fields::telephone);
  if (phone.substr(0, 3) != "   ") {
    printerTab(out, 114 + m);
    printerText(out, phone.substr(0, 3) + "-" + phone.substr(3, 3) + "-" + phone.substr(6, 4),
                join);
  } else if (phone != std::string(10, ' ')) {
    printerTab(out, 118 + m);
    printerText(out, phone.substr(3, 3) + "-" + phone.substr(6, 4), join);
  }

  if (run.layout.idWidth == 0) {
    printerText(out, "", newline);
  } else {
    printerTab(out, 127 + m);
    printerText(out, getField(r, record::fields::idCode), newline);
  }
}

// One entry's step; false when the printer (or the read) failed and the step must be
// attempted again.
bool recordStep(ListRun& run, long entry) {
  if (run.lineCount == kLinesPerPage) {
    printerText(run.printer, run.layout.language->pageBreak, join);
    pageHeader(run);
  }
  if (!readForRun(run, static_cast<int>(entry) + 1)) return false;
  showProgress(run.p, entry);
  PrintCounters& counters = run.p.printCounters;
  if (record::isDeletedRecord(run.file.buffer)) {
    ++counters.deletedFound;
    return true;
  }
  recordLine(run, entry);
  if (run.printer.failed) return false;
  ++counters.validPrinted;
  ++run.lineCount;
  return true;
}

void closingLines(ListRun& run, bool complete) {
  Printer& out = run.printer;
  if (!readForRun(run, 1)) return;
  printerText(out, "", newline);
  printerText(out, "", newline);
  const std::string& name = run.p.selectedFile;
  printerTab(out, 1 + run.layout.margin);
  printerText(out,
              "FILE: " + (name.size() > 2 ? name.substr(2) : "") + ", LAST UPDATED " +
                  getField(run.file.buffer, record::header::lastUpdate) + ", ",
              join);
  printerText(out, complete ? "COMPLETE LISTING" : "PARTIAL LISTING", join);
  const PrintCounters& counters = run.p.printCounters;
  printerText(out,
              "     RECORDS: TOTAL" + numberWithSign(run.file.lastRecord - 1) + ", VALID PRINTED" +
                  numberWithSign(counters.validPrinted) + ", DELETED FOUND",
              join);
  printerNumber(out, counters.deletedFound, join);
  printerText(out, run.layout.language->endList, newline);
}

// After a failed attempt: the off-line message for a printer that stopped taking data (shown
// once until the next entry), and a short wait so that a printer that fails at once is not
// tried again and again without a pause.
void afterFailure(ListRun& run, platform::Condition failure, bool& offLineShown,
                  std::int64_t attemptStartMs) {
  Program& p = run.p;
  if (failure.number == platform::condition::deviceTimeout && !offLineShown) {
    offLineShown = true;
    locate(p, 18, 22);
    setColour(p, p.colours.alert);
    printText(p, "Printer is off-line.  Reset on-line.", newline);
  }
  std::int64_t spent = p.platform.clock->steadyMs() - attemptStartMs;
  if (spent < kRetryPaceMs) shell::pause(p, static_cast<int>(kRetryPaceMs - spent));
}

// Esc between attempts: true when the user stopped the run.
bool escPressed(Program& p) {
  std::string key = keyIfWaiting(p);
  showAbortIfEsc(p, key);
  return key == platform::keys::kEsc;
}

}  // namespace

void printRecordLists(Program& p) {
  datafile::ListFile& file = datafile::openFile(p);
  do {
    drawFrame(p);
    locate(p, 1, 30);
    printText(p, " PRINT RECORD LISTS ", newline);
    setColour(p, p.colours.text, kBlack);
    if (!destinationWritable(p)) break;
    long entries = file.lastRecord - 1;

    present::RecordRange range = present::askRecordRange(p, present::RangeCommand::print);
    if (!range.accepted) continue;
    std::optional<char> idCodes = askIdCodes(p);
    if (!idCodes) continue;
    Layout layout;
    layout.idWidth = *idCodes == 'Y' ? 2 : 0;
    layout.centreShift = *idCodes == 'Y' ? 0 : 4;
    layout.idHeading = *idCodes == 'Y' ? kIdHeading : "";
    std::optional<PrinterType> type = askPrinterType(p);
    if (!type) continue;
    layout.language = &platform::printerLanguage(*type);
    if (*type == PrinterType::laser && *idCodes == 'N') layout.centreShift = 2;
    layout.margin = layout.centreShift + (*type == PrinterType::dotMatrix ? 1 : 0);

    setColour(p, p.colours.text);
    locate(p, 12, 1);
    printText(p, "PAPER SIZE: ", join);
    setColour(p, kYellow);
    printText(p, "8.5\"x11\"", newline);
    if (!checkPrinter(p)) continue;

    ListRun run{p,
                file,
                Printer(p),
                layout,
                1,
                0,
                longDate(p.platform.clock->dateText()),
                shortTime(p.platform.clock->timeText())};
    Printer& out = run.printer;
    printerText(out, layout.language->startList, join);
    if (layout.language->lineEndAfterStart) printerTab(out, 0);
    setPrinterWidth(out, 137);
    pageHeader(run);

    // From the first record on, every failure is caught here and the entry is tried again.
    installRule(p, Rule::local);
    out.catching = true;
    bool aborted = false;
    bool offLineShown = false;
    for (long entry = range.first; entry <= range.last && !aborted; ++entry) {
      if (offLineShown) {
        clearRow(p, 18, newline);
        offLineShown = false;
      }
      while (!out.stopped) {
        std::int64_t started = p.platform.clock->steadyMs();
        if (escPressed(p)) {
          aborted = true;
          break;
        }
        if (recordStep(run, entry) || out.stopped) break;
        afterFailure(run, takeFailure(out), offLineShown, started);
      }
      if (out.stopped) break;
    }

    // The closing lines are sent again from their start after a failure, until they go out
    // or the user gives them up with Esc.
    bool complete = range.first == 1 && range.last == entries && !aborted;
    while (!out.stopped) {
      std::int64_t started = p.platform.clock->steadyMs();
      closingLines(run, complete);
      if (out.stopped) break;
      platform::Condition failure = takeFailure(out);
      if (!failure) break;
      afterFailure(run, failure, offLineShown, started);
      if (escPressed(p)) break;
    }

    installRule(p, Rule::errorTrap);
    out.catching = false;
    finishPrinterRun(out);
    if (out.stopped) {
      showPrinterFailure(p, out.stopReason);
      break;
    }
    showDestination(p);
  } while (showPrintSummary(p, p.printCounters, file.lastRecord - 1));
  installRule(p, Rule::errorTrap);
}

}  // namespace pelidor::print
