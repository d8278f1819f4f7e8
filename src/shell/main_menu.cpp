// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu and the dispatch of its options.
#include "shell/main_menu.h"

#include <array>

#include "shell/error_trap.h"
#include "shell/field_editor.h"
#include "shell/screen.h"

namespace pelidor::shell {
namespace {

// The name in small letters on rows 1 to 3, between the file name and the clock.
constexpr std::array<const char*, 3> kMenuLetters = {
    "╔══╗ ╔═══ ╦    ╦ ╦══╗ ╔══╗ ╔══╗ ",
    "╠══╝ ╠══  ║    ║ ║  ║ ║  ║ ╠═╦╝",
    "╙    ╚═══ ╚═══ ╜ ╚══╝ ╚══╝ ╙ ╚╗",
};

constexpr std::array<const char*, 12> kOptionTexts = {
    "",
    "1     ADD RECORDS",
    "2     CHANGE RECORDS",
    "3     DELETE RECORDS",
    "4     SORT RECORDS",
    "5     SEARCH RECORDS",
    "6     DISPLAY RECORDS",
    "7     PRINT RECORD LISTS",
    "8     PRINT MAILING LABELS",
    "9     SELECT FILES",
    "10     MANAGE FILES",
    "11     EXIT PELIDOR",
};

[[noreturn]] void exitProgram(Program& p) {
  clearScreen(p);
  setColour(p, kLightGrey);
  removeRules(p);
  throw ProgramEnd{0, {}};
}

// A refused option: the reason on row 23, where it stays until the menu is drawn again.
void refuse(Program& p, const char* reason) {
  locate(p, 23, 25);
  setColour(p, p.colours.alert);
  printText(p, reason, newline);
  setColour(p, p.colours.text);
}

// Options 1 to 8 on the selected file. False when the file is in use by another program and
// the command did not start.
bool runRecordCommand(Program& p) {
  const MenuCommands& commands = p.commands;
  Command command = commands.records[static_cast<std::size_t>(p.option)];
  if (!commands.withSelectedFile || !command) return true;
  return commands.withSelectedFile(p, command);
}

}  // namespace

void drawMainMenu(Program& p) {
  const ColourRoles& c = p.colours;
  drawFrame(p);
  locate(p, 1, 24);
  setColour(p, c.frame, kBlack);
  for (std::size_t i = 0; i < kMenuLetters.size(); ++i) {
    std::string row = cp437(kMenuLetters[i]);
    row.resize(i == 0 ? 32 : 31, ' ');
    tabTo(p, 24);
    printText(p, row, newline);
  }
  locate(p, 6, 36);
  setColour(p, kYellow);
  printText(p, "MAIN MENU", newline);
  locate(p, 8, 1);
  setColour(p, c.text);
  for (int option = 1; option <= 8; ++option) {
    locate(p, 7 + option, 28);
    printText(p, kOptionTexts[static_cast<std::size_t>(option)], newline);
  }
  setColour(p, p.selectedFile.empty() ? kYellow : c.text);
  locate(p, 16, 28);
  printText(p, kOptionTexts[9], newline);
  setColour(p, c.text);
  locate(p, 17, 27);
  printText(p, kOptionTexts[10], newline);
  locate(p, 18, 27);
  printText(p, kOptionTexts[11], newline);
}

void mainMenu(Program& p) {
  for (;;) {
    drawMainMenu(p);
    for (;;) {
      locate(p, 21, 28);
      printText(p, "ENTER OPTION NUMBER: ", join);
      p.helpTopic = shell::HelpTopic::mainMenu;
      std::string answer = editField(p, 21, 49, 2, record::CharClass::digits);
      p.option = answer == platform::keys::kEsc ? 0 : static_cast<int>(answerNumber(answer));
      if (answer.empty()) {
        if (!p.selectedFile.empty()) continue;
        p.option = 9;
      }
      if (p.option == 11) exitProgram(p);
      if (p.option < 1 || p.option > 11) continue;
      if (p.option <= 8 && p.selectedFile.empty()) {
        refuse(p, "YOU MUST SELECT 9, 10, OR 11.");
        continue;
      }
      if (p.option <= 8 && !runRecordCommand(p)) {
        refuse(p, "FILE IS IN USE BY ANOTHER PELIDOR.");
        continue;
      }
      if (p.option <= 8 && p.selectedFile.empty()) {
        // The selected list went from its name meanwhile: nothing ran, and nothing is selected.
        drawMainMenu(p);
        refuse(p, "SELECTED FILE IS GONE.  YOU MUST SELECT 9, 10, OR 11.");
        continue;
      }
      break;
    }
    const MenuCommands& commands = p.commands;
    if (p.option == 9) {
      if (commands.selectFiles) commands.selectFiles(p);
    } else if (p.option == 10 && commands.manageFiles) {
      commands.manageFiles(p);
    }
  }
}

}  // namespace pelidor::shell
