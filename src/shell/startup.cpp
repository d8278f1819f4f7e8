// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, machine profile and the title screen.
#include "shell/startup.h"

#include <string>

#include "shell/error_trap.h"
#include "shell/key_reader.h"
#include "shell/main_menu.h"
#include "shell/screen.h"
#include "shell/texts.h"

namespace pelidor::shell {
namespace {

constexpr int kTitleWaitMs = 3000;

// The name in large letters, rows 5 to 8 of the title screen.
constexpr const char* kTitleLetters[4] = {
    "╔═══╗  ╔════  ╦       ╦   ╦═══╗  ╔═══╗  ╔═══╗",
    "╠═══╝  ╠═══   ║       ║   ║   ║  ║   ║  ╠══╦╝",
    "║      ║      ║       ║   ║   ║  ║   ║  ║  ╚╗",
    "╙      ╚════  ╚════   ╜   ╚═══╝  ╚═══╝  ╙   ╙",
};

// Plain ASCII, because printCentredInBox takes the byte count as the width. A line has room for 77
// characters between the side borders.
const char* kNotice[3] = {
    "Mail and phone lists, kept the way they always were",
    "Data files and printouts are those of every earlier release",
    "Help: press F1 on any screen. Free software: see the README for your rights",
};

void printCentredInBox(Program& p, int row, const std::string& text) {
  // Centres within the 79 columns of the box, not the 80 of the screen: a text of 75 characters
  // starts in column 3 and ends in column 77.
  int column = 1 + (79 - static_cast<int>(text.size())) / 2;
  locate(p, row, column);
  printText(p, text, newline);
}

}  // namespace

// Profile 1 is the TI, 252 and above is the model byte of an IBM machine, and 0 is every other
// machine. showTitle picks its machine line by these values.
MachineIdentity identifyMachine(const platform::Firmware& fw) {
  MachineIdentity id;
  auto text = platform::readFirmwareBytes(fw, 0xF400, 0xA007, 63);
  std::string firmwareText(text.begin(), text.end());
  if (firmwareText.find("Texas") != std::string::npos) {
    id.profile = 1;
    return id;  // the TI Professional always gets the colour set
  }
  auto sign = platform::readFirmwareBytes(fw, 0xFE00, 0x000E, 3);
  if (std::string(sign.begin(), sign.end()) == "IBM") {
    unsigned model = platform::readModelByte(fw);
    // A model byte below 252 is treated like a missing IBM sign.
    id.profile = (model >= 252) ? model : 0;
  }
  // Both bits must be set: 0x10 or 0x20 alone means a colour display.
  id.monochrome = (platform::readEquipmentByte(fw) & 0x30) == 0x30;
  return id;
}

ColourRoles chooseColours(unsigned profile, bool monochrome) {
  // The monochrome set uses only normal and bright white. Profile 1 is excluded here as well, so
  // the rule holds for any caller, not just for what identifyMachine returns.
  if (monochrome && profile != 1) return ColourRoles{7, 15, 7, 15};
  return ColourRoles{4, 5, 2, 3};
}

// Reads p.colours and p.profile, so both must be set before the call.
void showTitle(Program& p) {
  const ColourRoles& c = p.colours;
  setColour(p, c.text, kBlack);
  clearScreen(p);
  locate(p, 1, 1);
  // One corner, 77 line characters and another corner make 79 columns, which is why the right
  // border below stands in column 79.
  printText(p, cp437("╔") + std::string(77, '\xCD') + cp437("╗"), newline);
  for (int row = 2; row <= 23; ++row) {
    locate(p, row, 1);
    printText(p, "\xBA", join);
    locate(p, row, 79);
    printText(p, "\xBA", newline);
  }
  locate(p, 24, 1);
  printText(p, cp437("╚") + std::string(77, '\xCD') + cp437("╝"), join);

  setColour(p, c.frame);
  for (int i = 0; i < 4; ++i) {
    std::string row = cp437(kTitleLetters[i]);
    // Padded after the conversion, when each character is one byte; in UTF-8 a box character takes
    // three, and the resize would cut the row short.
    row.resize(i == 0 ? 47 : 45, ' ');
    locate(p, 5 + i, 17);
    printText(p, row, newline);
  }
  setColour(p, kLightGrey);
  locate(p, 10, 22);
  printText(p, "A MAIL/PHONE LIST MANAGEMENT PROGRAM", newline);
  setColour(p, c.text);
  locate(p, 12, 34);
  // Takes the last four characters of the title, "3.21" of "PELIDOR 3.21". A version text of
  // another length needs a change here.
  printText(p, "Version " + std::string(programTitle.substr(programTitle.size() - 4)), newline);
  setColour(p, c.accent);
  for (int i = 0; i < 3; ++i) printCentredInBox(p, 14 + i, kNotice[i]);
  setColour(p, c.text);
  locate(p, 18, 32);
  printText(p, "Autoinstalled for", newline);
  setColour(p, kYellow);
  if (p.profile == 1) {
    locate(p, 20, 21);
    printText(p, "TEXAS INSTRUMENTS PROFESSIONAL COMPUTERS", newline);
  } else if (p.profile != 0) {
    locate(p, 20, 30);
    printText(p, "IBM PERSONAL COMPUTERS", newline);
  } else {
    locate(p, 20, 24);
    printText(p, "IBM-COMPATIBLE PERSONAL COMPUTERS", newline);
  }
  // The title stays for about three seconds; a key ends it at once and is discarded.
  p.helpTopic = shell::HelpTopic::title;
  // The end is fixed once, so a poll that returns early without a key is followed by one for the
  // rest only: after 1,000 ms, 2,000 are left.
  std::int64_t end = p.platform.clock->steadyMs() + kTitleWaitMs;
  for (std::int64_t left = kTitleWaitMs; left > 0; left = end - p.platform.clock->steadyMs()) {
    if (!pollKeyClockStopped(p, static_cast<int>(left)).empty()) break;
  }
}

// The order matters: the error trap is installed before the other steps, the machine is identified
// before its colours are chosen, and both are stored in `p` before showTitle reads them.
void startUp(Program& p) {
  installRule(p, Rule::errorTrap);
  setCursor(p, false);
  p.enterKeyLabel = "PRESS <ENTER>";
  p.editor = EditorFlags{};
  setColour(p, kLightGrey, kBlack);
  clearScreen(p);
  MachineIdentity id = identifyMachine(p.platform.firmware);
  p.profile = id.profile;
  p.monochrome = id.monochrome;
  // Replaces the label set above, which had to wait until the profile was known.
  if (p.profile == 1) p.enterKeyLabel = "PRESS <RETURN>";
  p.colours = chooseColours(p.profile, p.monochrome);
  showTitle(p);
  mainMenu(p);
}

// startUp never returns normally, so the result always comes from the catch. An exception of
// another type passes through to the caller.
ProgramEnd runProgram(Program& p) {
  try {
    startUp(p);
  } catch (ProgramEnd& end) {
    return end;
  }
}

}  // namespace pelidor::shell
