// SORT RECORDS: the sort menu, the capitals question, the run and the footer.
#include "sort/sort_menu.h"

#include <array>

#include "shell/field_editor.h"
#include "shell/screen.h"
#include "shell/texts.h"
#include "sort/sort_engine.h"

namespace pelidor::sort {
namespace {

using namespace shell;

struct MenuLine {
  int row, column;
  std::string text;
};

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
    std::string answer = editField(p, 12, 50, 1, CharClass::digits);
    if (answer.empty() || answer == platform::keys::kEsc || answer == " " || answer == "0") {
      return 0;
    }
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
  char answer = 0;
  while (answer == 0) {
    locate(p, 14, 58, shown);
    std::string key = pollKey(p);
    if (key == platform::keys::kEnter) {
      answer = 'N';
    } else if (key == "Y" || key == "N") {
      answer = key[0];
    } else if (key == platform::keys::kEsc || key == " ") {
      locate(p, 14, 58);
      printText(p, " ", join);
      setCursor(p, hidden);
      return 0;
    }
  }
  locate(p, 14, 58);
  setColour(p, kLightGrey);
  printText(p, std::string(1, answer), join);
  setCursor(p, hidden);
  return answer;
}

}  // namespace

void sortRecords(Program& p) {
  do {
    drawSortMenu(p);
    int option = askOrder(p);
    if (option == 0) return;
    auto order = static_cast<SortOrder>(option);
    char capitals = asksCapitals(order) ? askCapitals(p) : 'N';
    if (capitals != 0) sortFile(p, order, capitals);
  } while (choiceFooter(p, 22, "TO SORT AGAIN", "PRESS <S>"));
}

}  // namespace pelidor::sort
