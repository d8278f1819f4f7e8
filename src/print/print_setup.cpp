// SPDX-License-Identifier: GPL-3.0-or-later
// The shared print screens.
#include "print/print_setup.h"

#include "platform/keys.h"
#include "shell/key_reader.h"
#include "shell/screen.h"
#include "shell/text.h"
#include "shell/texts.h"

namespace pelidor::print {

using namespace shell;

namespace {

// Row 18 in the alert colour: "Printer failure: " and why, control characters escaped.
void showFailureReason(Program& p, const std::string& reason) {
  // The text is in code page 437, one byte to a screen column, before it is cut to the row's 80
  // columns.
  std::string text = cp437("Printer failure: " + shownSafely(reason, platform::kColumns));
  beep(p);
  setColour(p, p.colours.alert);
  locate(p, 18, 1);
  // The row is blanked first so that a shorter reason leaves nothing of an earlier text behind it.
  printText(p, blankLine, newline);
  locate(p, 18, 1);
  printText(p, text.substr(0, 80), newline);
}

}  // namespace

bool destinationWritable(Program& p) {
  // An empty text means there is no problem; anything else is the reason to show.
  std::string problem = p.platform.printer->destinationProblem();
  if (problem.empty()) return true;
  showFailureReason(p, problem);
  locate(p, 19, 1);
  printText(p, "Nothing was printed: check where --printer sends the printout.  Press any key.",
            newline);
  p.helpTopic = shell::HelpTopic::printerUnwritable;
  // Waits for a key so that the message can be read before the caller leaves the screen.
  waitKeyClockRunning(p);
  return false;
}

void showDestination(Program& p) {
  using Kind = platform::PrintedTo::Kind;
  platform::PrintedTo to = p.platform.printer->printedTo();
  std::string words;
  switch (to.kind) {
    case Kind::nowhere:
      // With no destination to name, row 21 is left as it is.
      return;
    case Kind::file:
      words = "PRINTED INTO THE FILE ";
      break;
    case Kind::device:
      words = "PRINTED ON THE DEVICE ";
      break;
    case Kind::command:
      words = "PIPED TO THE COMMAND ";
      break;
    case Kind::pdfFile:
      words = "DRAWN INTO THE PDF ";
      break;
    case Kind::pdfCommand:
      words = "DRAWN INTO A PDF FOR THE COMMAND ";
      break;
  }
  // A long path keeps its end, where the file's name is.
  std::string where = cp437(shownSafely(to.where, to.where.size() * 4));
  std::size_t room = static_cast<std::size_t>(platform::kColumns) - words.size();
  // The three dots count towards the room. On 80 columns "PRINTED INTO THE FILE " leaves 58, so a
  // longer path shows as the dots and its last 55 characters.
  if (where.size() > room) where = "..." + where.substr(where.size() - (room - 3));
  std::string line = words + where;
  clearRow(p, 21, newline);
  locate(p, 21, (platform::kColumns - static_cast<int>(line.size())) / 2 + 1);
  setColour(p, p.colours.accent);
  printText(p, line, newline);
}

std::optional<char> askIdCodes(Program& p) {
  setColour(p, p.colours.text);
  locate(p, 8, 1);
  p.helpTopic = shell::HelpTopic::printIdCodes;
  printText(p, "PRINT ID CODES? (Y/N) ", join);
  setColour(p, kYellow);
  printText(p, "Y", newline);
  // Column 23 is just behind the 22-character prompt, on the Y shown as the default. Esc and space
  // cancel, and the caller gets no value.
  return answerOneKey(p, 8, 23, 'Y', "YN", "\x1b ");
}

std::optional<PrinterType> askPrinterType(Program& p) {
  setColour(p, p.colours.text);
  locate(p, 10, 1);
  p.helpTopic = shell::HelpTopic::printerType;
  printText(p, "PRINTER TYPE? (D=Dot Matrix, L=Laser) ", join);
  setColour(p, kYellow);
  printText(p, "D", newline);
  // The prompt is 38 characters long, so the answer is typed over the D in column 39. If the
  // wording changes, the column must follow.
  std::optional<char> answer = answerOneKey(p, 10, 39, 'D', "DL", "\x1b ");
  if (!answer) return std::nullopt;
  return *answer == 'L' ? PrinterType::laser : PrinterType::dotMatrix;
}

bool checkPrinter(Program& p) {
  // Each pass writes the prompt again and waits for a key; only Esc, or Enter with the status test
  // passed, leaves the loop.
  for (;;) {
    setColour(p, kYellow);
    locate(p, 14, 1);
    printText(p,
              "CHECK PRINTER AND PAPER.  TO PRINT, " + p.enterKeyLabel + "; TO STOP, PRESS <ESC>.",
              newline);
    std::string key;
    p.helpTopic = shell::HelpTopic::printerReady;
    // The key starts out empty, so at least one poll is made; keys other than Esc and Enter are
    // ignored.
    while (key != platform::keys::kEsc && key != platform::keys::kEnter)
      key = pollKeyClockRunning(p);
    if (key == platform::keys::kEsc) {
      clearRow(p, 16, newline);
      showAbortIfEsc(p, key);
      return false;
    }
    // The printer's status is read only in profile 1; otherwise Enter alone is enough. A printer
    // that is not ready puts its message on row 16 and the question is asked again, so the user
    // can put it right or stop with Esc.
    if (p.profile == 1 && p.platform.printer->readStatus() != platform::kPrinterReady) {
      beep(p);
      setColour(p, p.colours.alert);
      locate(p, 16, 1);
      printText(p, "Printer is not ready.  Make sure printer is on-line, check cable and paper.",
                newline);
      continue;
    }
    // Removes a "not ready" message left by an earlier pass; showProgress writes on the same row.
    clearRow(p, 16, newline);
    return true;
  }
}

void showProgress(Program& p, long recordNumber) {
  // Each call writes over the one before without clearing the row. That works because the record
  // numbers rise during a run, so a new number is never shorter than the old one.
  locate(p, 16, 27);
  setColour(p, p.colours.accent);
  printText(p, "PROCESSING RECORD: ", join);
  printNumber(p, recordNumber, newline);
}

void showAbortIfEsc(Program& p, const std::string& key) {
  // Other keys, and the empty text of no key, do nothing, so a caller can pass on whatever it has
  // read.
  if (key != platform::keys::kEsc) return;
  // The progress text starts further left than this message, so the row is cleared first.
  clearRow(p, 16, newline);
  locate(p, 16, 32);
  setColour(p, p.colours.frame);
  printText(p, "PRINTING ABORTED", newline);
}

void showPrinterFailure(Program& p, const std::string& reason) {
  showFailureReason(p, reason);
  locate(p, 19, 1);
  printText(p, "Printing stopped; the printout is incomplete.  Press any key for the main menu.",
            newline);
  p.helpTopic = shell::HelpTopic::printerFailure;
  // The reason stays on screen until a key is pressed; the caller then leaves its print loop.
  waitKeyClockRunning(p);
}

bool showPrintSummary(Program& p, const PrintCounters& counters, long entryCount) {
  clearRow(p, 18, newline);
  locate(p, 18, 25);
  setColour(p, p.colours.accent);
  printText(p, "VALID RECORDS PRINTED: ", join);
  // After a question cancelled early the counters are still zero, so the summary shows 0 printed
  // and 0 deleted beside the file's total.
  printNumber(p, counters.validPrinted, zone);
  tabTo(p, 25);
  printText(p, "DELETED RECORDS FOUND: ", join);
  printNumber(p, counters.deletedFound, zone);
  tabTo(p, 25);
  printText(p, "TOTAL FILE RECORDS:    ", join);
  printNumber(p, entryCount, newline);
  // The answer is the caller's loop condition: true starts another round from the first question.
  return choiceFooter(p, 22, "TO PRINT AGAIN", "PRESS <P>");
}

}  // namespace pelidor::print
