// SPDX-License-Identifier: GPL-3.0-or-later
// SORT RECORDS: the sort menu, the capitals question, the run on the screen and the footer.
#include "sort/sort_menu.h"

#include <array>

#include "shell/field_editor.h"
#include "shell/key_reader.h"
#include "shell/screen.h"
#include "shell/texts.h"

namespace pelidor::sort {
namespace {

using namespace shell;

// Runs the sort dialogue: sortRecords draws the menu, asks for an order and, where the order needs
// it, for the capitals choice, then hands both to sortFile. That function wires a set of callbacks
// to the engine, which reports through them while the drawing happens here. The screen rows are
// shared between the steps: the questions use rows 12 and 14, and rows 16 to 20 carry progress and
// then the outcome, so each callback clears or overwrites what an earlier one left.
struct MenuLine {
  int row, column;
  std::string text;
};

// The digit that opens each text must equal the SortOrder value it describes, because sortRecords
// casts the typed number straight to that type.
std::array<MenuLine, 8> menuLines() {
  auto label = [](FieldLabel l) { return std::string(fieldLabels[l]); };
  return {{
      {6, 5, "1    NAME: Business & Personal Mixed"},
      {7, 5, "2    NAME: Business, then Personal"},
      {8, 5, "3    " + label(kOrganization)},
      {9, 5, "4    " + label(kCity)},
      {6, 51, "5    " + label(kState)},
      {7, 51, "6    " + label(kPostalCode)},
      {8, 51, "7    " + label(kTelephone)},
      {9, 51, "8    " + label(kIdCode)},
  }};
}

void drawSortMenu(Program& p) {
  drawFrame(p);
  locate(p, 1, 33);
  printText(p, " SORT RECORDS ", join);
  locate(p, 4, 35);
  setColour(p, kYellow, kBlack);
  printText(p, "SORT MENU", newline);
  setColour(p, p.colours.text);
  for (const MenuLine& line : menuLines()) {
    locate(p, line.row, line.column);
    printText(p, line.text, newline);
  }
}

// The option number: 1 to 8, or 0 to go back to the main menu.
int askOrder(Program& p) {
  for (;;) {
    locate(p, 12, 29);
    printText(p, "ENTER OPTION NUMBER: ", join);
    p.helpTopic = shell::HelpTopic::sortOrder;
    // The one-character field starts right after the prompt: column 29 plus 21 characters is 50.
    std::string answer = editField(p, 12, 50, 1, record::CharClass::digits);
    if (answer.empty() || answer == platform::keys::kEsc || answer == " " || answer == "0") {
      return 0;
    }
    // A 9 is a digit but no option, so it asks again; '5' - '0' gives 5, the state order.
    if (answer != "9") return answer[0] - '0';
  }
}

// 'Y' or 'N'; 0 when Esc or the space bar skipped the sort.
char askCapitals(Program& p) {
  locate(p, 14, 20);
  setColour(p, p.colours.text);
  printText(p, "TREAT ALL LETTERS AS UPPERCASE? (Y/N) ", join);
  locate(p, 14, 58);
  setColour(p, kYellow);
  printText(p, "N", join);
  p.helpTopic = shell::HelpTopic::sortCapitals;
  // An empty result becomes 0, which is neither 'Y' nor 'N', so sortRecords can tell a skipped
  // sort from an answer.
  return answerOneKey(p, 14, 58, 'N', "YN", "\x1b ").value_or(0);
}

void showStarting(Program& p, int entries) {
  locate(p, 16, 29);
  setColour(p, kYellow);
  printText(p, "TO ABORT, PRESS <ESC>.", join);
  locate(p, 18, 30);
  setColour(p, p.colours.accent);
  printText(p, "SORTING", join);
  printNumber(p, entries, join);
  printText(p, "RECORDS", join);
}

// Shows the pair being compared and reads the keyboard; true when Esc stops the sort.
bool comparingAndEsc(Program& p, int j, int k) {
  locate(p, 19, 30);
  setColour(p, p.colours.accent);
  printText(p, "COMPARING", join);
  printNumber(p, j, join);
  printText(p, "AND", join);
  printNumber(p, k, join);
  // The blanks wipe digits left over when the previous pair printed wider than this one.
  printText(p, "        ", join);
  return keyIfWaiting(p) == platform::keys::kEsc;
}

void showAborted(Program& p) {
  setColour(p, p.colours.frame);
  clearRows(p, 16, 17);
  locate(p, 18, 30);
  printText(p, "  SORTING ABORTED  ", join);
  clearRows(p, 19, 20);
}

// The disk refused the sorted list: the list stays as it was.
void showNotWritten(Program& p, platform::Condition why) {
  namespace condition = platform::condition;
  clearRows(p, 16, 20);
  setColour(p, p.colours.alert);
  locate(p, 20, 25);
  // Two conditions count as a full disk; any other is reported as write protection.
  bool full = why.number == condition::diskFull || why.number == condition::directoryFull;
  printText(p, full ? "DISK IS FULL.  SORT ABORTED." : "DISK IS WRITE-PROTECTED.  SORT ABORTED.",
            join);
}

void showResults(Program& p, int sorted, int removed, int remaining) {
  beep(p);
  setColour(p, p.colours.accent);
  locate(p, 18, 25);
  printText(p, "TOTAL RECORDS SORTED:    ", join);
  printNumber(p, sorted, join);
  printText(p, "     ", join);
  if (removed > 0) {
    locate(p, 19, 25);
    printText(p, "DELETED RECORDS REMOVED: ", join);
    printNumber(p, removed, join);
    locate(p, 20, 25);
    printText(p, "VALID RECORDS REMAINING: ", join);
    printNumber(p, remaining, join);
  }
}

}  // namespace

// The callbacks hold p by reference, which is sound because runSort gets them for this call and
// progress ends with it.
SortOutcome sortFile(Program& p, SortOrder order, char capitalsOption, SortStats* stats) {
  SortProgress progress;
  progress.starting = [&p](int entries) { showStarting(p, entries); };
  progress.stopAsked = [&p](int j, int k) { return comparingAndEsc(p, j, k); };
  progress.stopped = [&p] { showAborted(p); };
  progress.passesDone = [&p](bool entriesLeft) {
    clearRows(p, 16, 16);
    // With no entries left, the last progress lines in rows 18 to 20 stay until something
    // overwrites them.
    if (entriesLeft) clearRows(p, 18, 20);
  };
  progress.finished = [&p](int sorted, int removed, int remaining) {
    showResults(p, sorted, removed, remaining);
  };
  progress.notWritten = [&p](platform::Condition why) { showNotWritten(p, why); };
  return runSort(p, order, capitalsOption, progress, stats);
}

void sortRecords(Program& p) {
  do {
    drawSortMenu(p);
    int option = askOrder(p);
    if (option == 0) return;
    auto order = static_cast<SortOrder>(option);
    // Postal code and telephone keys are compared as stored, so the 'N' passed for them has no
    // effect.
    char capitals = asksCapitals(order) ? askCapitals(p) : 'N';
    // A skipped sort still reaches the footer, which offers another round.
    if (capitals != 0) sortFile(p, order, capitals);
  } while (choiceFooter(p, 22, "TO SORT AGAIN", "PRESS <S>"));
}

}  // namespace pelidor::sort
