// SPDX-License-Identifier: GPL-3.0-or-later
// The state of one run of the program, passed by reference to every screen: the platform
// services, the machine profile and colours chosen at start-up, the clock, the field editor's
// flags, the main menu's selection, the help topic, the recovery rule in force and the print
// counters.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "shell/help_topic.h"

namespace pelidor::datafile {
struct ListFile;
}

namespace pelidor::shell {

// Colour numbers of the four roles, fixed at start-up.
struct ColourRoles {
  int alert = 4;
  int frame = 5;
  int text = 2;
  int accent = 3;
};

// The fixed colours beside the roles: black (the background everywhere), light grey (typed
// answers and some plain notices) and yellow (headings, defaults and shown values). Adding
// kBlink to a colour makes its text blink.
inline constexpr int kBlack = 0;
inline constexpr int kLightGrey = 7;
inline constexpr int kYellow = 14;
inline constexpr int kBlink = 16;

// Flags the field editor shares with the record commands.
struct EditorFlags {
  bool changeMode = false;
  bool homeRequested = false;
  bool fileModified = false;
  // Home ends the field, asking for the form again from its name (the entry form); elsewhere
  // Home goes to the start of the answer.
  bool homeEndsField = false;
};

// Which recovery rule is in force: the default error trap, a local rule of the operation under
// way (which handles the conditions it knows at its call sites), or none while ending.
enum class Rule { none, errorTrap, local };

// Counters of a print run, reset by the record-range question.
struct PrintCounters {
  long validPrinted = 0;
  std::int16_t deletedFound = 0;
};

struct Program;
using Command = void (*)(Program&);

// The commands the main menu dispatches to, filled in by the program's entry point.
struct MenuCommands {
  std::array<Command, 9> records{};  // options 1 to 8 (index 0 unused)
  Command selectFiles = nullptr;     // option 9
  Command manageFiles = nullptr;     // option 10
  // Opens the selected data file, runs a record command on it, removes the file when it
  // stayed empty and closes it. False when the command did not run: another program holds
  // the file. A selected list that is gone is not run on and no longer selected.
  bool (*withSelectedFile)(Program&, Command) = nullptr;
};

// Thrown to end the program: option 11, the error trap, an unrecognised failure, or the
// terminal going away. Unwinding closes every open file; the entry point restores the
// terminal, prints `report` on stderr and exits with `status`.
struct ProgramEnd {
  int status = 0;
  std::string report;
};

struct Program {
  explicit Program(platform::Platform& p) : platform(p) {}

  platform::Platform& platform;
  platform::Console& console() { return platform.console; }

  // Fixed at start-up.
  unsigned profile = 0;  // 1 TI Professional, 252-255 IBM model byte, 0 any other machine
  bool monochrome = false;
  ColourRoles colours;
  std::string enterKeyLabel = "PRESS <ENTER>";

  // Clock on row 1.
  std::string lastTimeSeen;
  std::string clockText;

  EditorFlags editor;

  // Main menu state.
  std::string selectedFile;  // "A:NAME.PLD", or empty
  // The selected list was on the disk when it was selected, or a command has written it since:
  // should it be gone from its name, no command makes a new list there.
  bool selectedOnDisk = false;
  std::string description = std::string(55, '\0');  // the selected file's description
  int option = 0;
  datafile::ListFile* listFile = nullptr;  // the open file while options 1-8 run
  MenuCommands commands;

  Rule rule = Rule::none;
  PrintCounters printCounters;

  // F1: where the user stands, and the table of pages (none: F1 is an ordinary key).
  HelpTopic helpTopic = HelpTopic::none;
  HelpPages helpPages = nullptr;

  // When the terminal was last brought up to date, for pacing updates in long computations.
  std::int64_t lastShownMs = -1000;
};

}  // namespace pelidor::shell
