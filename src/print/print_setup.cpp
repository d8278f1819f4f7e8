// The shared print screens.
#include "print/print_setup.h"

#include "platform/keys.h"
#include "shell/screen.h"
#include "shell/texts.h"

namespace pelidor::print {

using namespace shell;

std::optional<char> askIdCodes(Program& p) {
  setColour(p, p.colours.text);
  locate(p, 8, 1);
  p.helpTopic = shell::HelpTopic::printIdCodes;
  printText(p, "PRINT ID CODES? (Y/N) ", join);
  setColour(p, kYellow);
  printText(p, "Y", newline);
  // The prompt fills 22 columns, so the answer is read at column 23, on top of the "Y" shown as
  // the default. Esc or a space cancels and gives no value.
  return answerOneKey(p, 8, 23, 'Y', "YN", "\x1b ");
}

std::optional<PrinterType> askPrinterType(Program& p) {
  setColour(p, p.colours.text);
  locate(p, 10, 1);
  p.helpTopic = shell::HelpTopic::printerType;
  printText(p, "PRINTER TYPE? (D=Dot Matrix, L=Laser) ", join);
  setColour(p, kYellow);
  printText(p, "D", newline);
  std::optional<char> answer = answerOneKey(p, 10, 39, 'D', "DL", "\x1b ");
  // Cancelling must stay distinct from a choice, since the line below turns each answer other than
  // 'L' into dot matrix.
  if (!answer) return std::nullopt;
  return *answer == 'L' ? PrinterType::laser : PrinterType::dotMatrix;
}

bool checkPrinter(Program& p) {
  for (;;) {
    setColour(p, kYellow);
    locate(p, 14, 1);
    printText(p,
              "CHECK PRINTER AND PAPER.  TO PRINT, " + p.enterKeyLabel + "; TO STOP, PRESS <ESC>.",
              newline);
    // Declared inside the loop so that each pass starts empty; an Enter kept from the pass before
    // would skip the wait and test the printer again at once.
    std::string key;
    p.helpTopic = shell::HelpTopic::printerReady;
    while (key != platform::keys::kEsc && key != platform::keys::kEnter)
      key = pollKeyClockRunning(p);
    if (key == platform::keys::kEsc) {
      clearRow(p, 16, newline);
      showAbortIfEsc(p, key);
      return false;
    }
    // The status is read only under profile 1; under other profiles Enter alone starts the
    // printing.
    if (p.profile == 1 && p.platform.printer->readStatus() != platform::kPrinterReady) {
      beep(p);
      setColour(p, p.colours.alert);
      locate(p, 16, 1);
      printText(p, "Printer is not ready.  Make sure printer is on-line, check cable and paper.",
                newline);
      // Goes back to the prompt with the warning still on row 16, where it stays until Esc or a
      // successful check clears it.
      continue;
    }
    // Row 16 is also where the progress line appears, so an earlier warning has to go first.
    clearRow(p, 16, newline);
    return true;
  }
}

void showProgress(Program& p, long recordNumber) {
  locate(p, 16, 27);
  setColour(p, p.colours.accent);
  printText(p, "PROCESSING RECORD: ", join);
  printNumber(p, recordNumber, newline);
}

// Callers pass in whatever key they polled, even an empty one. This only shows the message in
// place of the progress line; the caller has to test for Esc itself and end its loop.
void showAbortIfEsc(Program& p, const std::string& key) {
  if (key != platform::keys::kEsc) return;
  clearRow(p, 16, newline);
  locate(p, 16, 32);
  setColour(p, p.colours.frame);
  printText(p, "PRINTING ABORTED", newline);
}

void showPrinterFailure(Program& p, const std::string& reason) {
  std::string text = cp437("Printer failure: " + reason);
  for (char& c : text) {
    // The reason may hold line ends or other control codes, which would upset the layout, so each
    // becomes a space. The cast matters: where char is signed, code-page bytes from 128 up would
    // compare as negative and be blanked too.
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  beep(p);
  setColour(p, p.colours.alert);
  locate(p, 18, 1);
  printText(p, blankLine, newline);
  locate(p, 18, 1);
  // Cut to one 80-column row so that a long reason does not run into the message on row 19.
  printText(p, text.substr(0, 80), newline);
  locate(p, 19, 1);
  printText(p, "Printing stopped; the printout is incomplete.  Press any key for the main menu.",
            newline);
  p.helpTopic = shell::HelpTopic::printerFailure;
  waitKeyClockRunning(p);
}

bool showPrintSummary(Program& p, const PrintCounters& counters, long entryCount) {
  clearRow(p, 18, newline);
  locate(p, 18, 25);
  setColour(p, p.colours.accent);
  printText(p, "VALID RECORDS PRINTED: ", join);
  printNumber(p, counters.validPrinted, zone);
  // The cursor is already past column 25 here, so the tab moves on to the next row; this is how
  // the three counts come to stand on rows 18, 19 and 20.
  tabTo(p, 25);
  printText(p, "DELETED RECORDS FOUND: ", join);
  printNumber(p, counters.deletedFound, zone);
  tabTo(p, 25);
  printText(p, "TOTAL FILE RECORDS:    ", join);
  printNumber(p, entryCount, newline);
  // The caller uses this result as its loop condition, and cancelled questions lead here too, so
  // the user can start again without going through the menu.
  return choiceFooter(p, 22, "TO PRINT AGAIN", "PRESS <P>");
}

}  // namespace pelidor::print
