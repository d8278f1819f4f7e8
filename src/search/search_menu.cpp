// SPDX-License-Identifier: GPL-3.0-or-later
// SEARCH RECORDS: the search menu, the key entry, the three questions, then the scan and its
// continuation prompt.
#include "search/search_menu.h"

#include "datafile/list_file.h"
#include "search/search_engine.h"
#include "shell/field_editor.h"
#include "shell/key_reader.h"
#include "shell/screen.h"
#include "shell/texts.h"

namespace pelidor::search {
namespace {

using namespace shell;
using platform::keys::kEnter;
using platform::keys::kEsc;

void drawSearchMenu(Program& p) {
  drawFrame(p);
  locate(p, 1, 32);
  printText(p, " SEARCH RECORDS ", join);
  locate(p, 6, 34);
  setColour(p, kYellow, kBlack);
  printText(p, "SEARCH MENU", newline);
  setColour(p, p.colours.text);
  for (int mode = 1; mode <= 8; ++mode) {
    locate(p, 7 + mode, 28);
    printText(
        p, std::to_string(mode) + "     " + std::string(modeLabel(static_cast<SearchMode>(mode))),
        newline);
  }
}

// The mode chosen, or 0 to go back to the main menu.
int askMode(Program& p) {
  for (;;) {
    locate(p, 18, 29);
    printText(p, "ENTER OPTION NUMBER: ", join);
    p.helpTopic = shell::HelpTopic::searchMode;
    std::string answer = editField(p, 18, 50, 1, record::CharClass::digits);
    if (answer.empty() || answer == kEsc || answer == " " || answer == "0") return 0;
    if (answer != "9") return answer[0] - '0';
  }
}

// A yes/no question on row 5 with its default right after it; Esc is ignored.
bool askYesNo(Program& p, int column, std::string_view question, char defaultAnswer) {
  int answerColumn = column + static_cast<int>(question.size());
  locate(p, 5, column);
  setColour(p, p.colours.text);
  printText(p, question, join);
  setColour(p, kYellow);
  printText(p, std::string(1, defaultAnswer), join);
  p.helpTopic = shell::HelpTopic::searchOptions;
  std::optional<char> answer = answerOneKey(p, 5, answerColumn, defaultAnswer, "YN", "");
  setColour(p, p.colours.text);
  return answer == 'Y';
}

SearchOptions askOptions(Program& p, SearchMode mode) {
  SearchOptions options;
  int shift = 0;
  if (asksIgnoreCase(mode)) {
    options.ignoreCase = askYesNo(p, 1, "IGNORE LETTER CASE?  ", 'N');
    shift = 28;
  }
  options.listAll = askYesNo(p, 1 + shift, "LIST ALL?  ", 'Y');
  options.entireRecord = askYesNo(p, 19 + shift, "DISPLAY ENTIRE RECORD?  ", 'Y');
  return options;
}

// One search in `mode`: the key, the questions, the scan and what the user chooses after it.
SearchChoice searchInMode(Program& p, SearchMode mode) {
  drawFrame(p);
  locate(p, 1, titleColumn(mode));
  printText(p, " SEARCH RECORDS BY " + std::string(modeLabel(mode)) + " ", join);
  locate(p, 3, 1);
  setColour(p, p.colours.text, kBlack);
  printText(p, "ENTER STRING TO BE USED AS SEARCH KEY:", join);
  p.helpTopic = shell::HelpTopic::searchKey;
  std::string key = editField(p, 3, 41, longestKey(mode), keyClass(mode));
  if (key.empty() || key == kEsc || key == " ") {
    return searchContinuePrompt(p, PromptForm::end, mode, false);
  }
  // A postal code or telephone key of punctuation alone has nothing to look for.
  if (searchKey(mode, key, false).empty()) {
    return searchContinuePrompt(p, PromptForm::end, mode, false);
  }
  SearchOptions options = askOptions(p, mode);
  key = searchKey(mode, key, options.ignoreCase);
  clearRow(p, 5);

  SearchScan scan;
  scan.end = datafile::openFile(p).lastRecord;
  SearchChoice choice;
  do {
    choice = scanForMatches(p, mode, key, options, scan);
  } while (choice == SearchChoice::continueScan);
  return choice;
}

}  // namespace

void searchRecords(Program& p) {
  for (;;) {
    drawSearchMenu(p);
    int option = askMode(p);
    if (option == 0) return;
    auto mode = static_cast<SearchMode>(option);
    SearchChoice choice;
    do {
      choice = searchInMode(p, mode);
    } while (choice == SearchChoice::sameMode);
    if (choice == SearchChoice::mainMenu) return;
  }
}

}  // namespace pelidor::search
