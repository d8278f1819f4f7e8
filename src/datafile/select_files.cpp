// SPDX-License-Identifier: GPL-3.0-or-later
// SELECT FILES: asks for a data file's name (or lists the data files on a drive), asks for its
// drive, opens the file, reports what it holds or that it is new, and takes a new description.
// The listing, the existence test and the open each have their own recovery; everywhere else a
// failure goes to the error trap.
#include "datafile/select_files.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include "datafile/file_name_dialog.h"
#include "datafile/header_stamp.h"
#include "datafile/list_file.h"
#include "datafile/list_lock.h"
#include "platform/file_ops.h"
#include "record/text.h"
#include "record/typed_text.h"
#include "shell/error_trap.h"
#include "shell/field_editor.h"
#include "shell/key_reader.h"
#include "shell/screen.h"
#include "shell/texts.h"

namespace pelidor::datafile {
namespace {

using namespace shell;
namespace cond = platform::condition;
using platform::keys::kEnter;
using platform::keys::kEsc;

// Locations of the failures that end the program here.
namespace where {
inline constexpr int open = 210;
inline constexpr int removeNew = 211;
inline constexpr int description = 212;
}  // namespace where

void blankRows6To23(Program& p) {
  for (int row = 6; row <= 23; ++row) clearRow(p, row);
}

// The two-row write-protect message on rows 8 and 9 and its key; then rows 8 and 9 are blank
// again. Returns false for Esc.
bool writeProtectWait(Program& p) {
  locate(p, 8, 1);
  setColour(p, p.colours.alert);
  printText(p, "Disk is write-protected.  Remove the write-protect tape.  Press any key when",
            zone);
  printText(p, "ready, or press <ESC> to abort.", newline);
  std::string key = waitKeyClockRunning(p);
  clearRow(p, 8);
  clearRow(p, 9, newline);
  return key != kEsc;
}

// The listing of the data files on a drive, with its drive question. Returns true when a
// listing stands on the screen (the name is asked next), false when the question was left.
bool listDataFiles(Program& p) {
  for (;;) {
    setColour(p, p.colours.text);
    locate(p, 6, 1);
    printText(p, "LIST DATA FILES ON DISK IN WHICH DRIVE?", join);
    setColour(p, kYellow);
    tabTo(p, 47);
    printText(p, "A", newline);
    char drive = 0;
    while (drive == 0) {
      p.helpTopic = shell::HelpTopic::fileDrive;
      std::string key = waitKeyClockRunningAt(p, 6, 47);
      if (key == kEnter) {
        drive = 'A';
      } else if (key == kEsc || key == " ") {
        locateColumn(p, 1, hidden);
        printText(p, std::string(240, ' '), join);
        printText(p, blankLine, join);
        printText(p, blankLine, newline);
        return false;
      } else if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'J') {
        drive = key[0];
      } else {
        beep(p);
      }
    }
    std::string letter(1, drive);
    setColour(p, p.colours.text);
    locateColumn(p, 1, hidden);
    printText(p, "DATA FILES ON DISK IN DRIVE " + letter + ":", join);
    tabTo(p, 48);
    printText(p, std::string(240, ' '), join);
    printText(p, std::string(240, ' '), join);
    locate(p, 8, 1);
    setColour(p, kYellow);
    installRule(p, Rule::local);
    platform::Condition c = platform::listFiles(p.console(), p.platform.drives, letter + ":*.PLD");
    installRule(p, Rule::errorTrap);
    if (!c) return true;
    if (c.number == cond::fileNotFound) {
      printText(p, "No PELIDOR files found on disk in Drive " + letter + ".  ", join);
    } else if (c.number == cond::driveNotReady) {
      setColour(p, p.colours.alert);
      printText(p, "Drive " + letter + " is not available or disk is not ready. ", join);
    }
    printText(p, "Select another drive or, to exit ", join);
    printText(p, "list function, press <ESC> or <SPACE BAR>.", newline);
  }
}

// The name prompt and its answer, with the listing on Esc. Returns the checked name, or
// nothing when the answer was empty.
std::optional<std::string> askFileName(Program& p) {
  for (;;) {
    setColour(p, p.colours.text, kBlack);
    locate(p, 4, 1);
    printText(p, "ENTER NAME OF PELIDOR DATA FILE TO OPEN: ", zone);
    printText(p, blankLine, join);
    printText(p, "OR PRESS <ESC> TO LIST EXISTING FILES.", newline);
    for (;;) {
      p.helpTopic = shell::HelpTopic::fileName;
      std::string answer = editField(p, 4, 47, 8);
      if (answer == kEsc) {
        locate(p, 4, 47);
        printText(p, std::string(8, ' '), newline);
      }
      blankRows6To23(p);
      if (answer.find_first_not_of(' ') == std::string::npos) return std::nullopt;
      if (answer == kEsc) {
        if (listDataFiles(p)) continue;
        break;
      }
      locate(p, 8, 1);
      CheckedName checked = checkFileName(p, answer);
      if (checked.valid) return checked.name;
      break;
    }
  }
}

// The drive question, the existence test and the open. The list is locked, when no other
// program holds it, for as long as it stays open here. Returns false when the drive question
// was left (the name is asked again).
bool openOnDrive(Program& p, const std::string& name, ListFile& file, bool& existedBefore) {
  for (;;) {
    setColour(p, p.colours.text);
    locate(p, 6, 1);
    printText(p, std::string("FILE ") + kGrave + name + "' IS ON DISK IN WHICH DRIVE?    ", join);
    locate(p, 6, 47);
    setColour(p, kYellow);
    printText(p, "A", newline);
    std::optional<char> drive = askDrive(p, 6, 47);
    if (!drive) return false;
    std::string letter(1, *drive);
    p.selectedFile = letter + ":" + name + ".PLD";
    p.selectedOnDisk = false;
    file.path = p.selectedFile;

    existedBefore = true;
    installRule(p, Rule::local);
    platform::Condition found = platform::testForReading(p.platform.drives, p.selectedFile);
    installRule(p, Rule::errorTrap);
    if (found.number == cond::fileNotFound) {
      existedBefore = false;
    } else if (found.number == cond::driveNotReady) {
      locate(p, 8, 1);
      setColour(p, p.colours.alert);
      printText(p,
                "Drive " + letter +
                    " is not available or disk is not ready.  Select another drive, or insert",
                join);
      printText(p, "disk and close drive door, or press <ESC> or <SPACE BAR> to reenter filename.",
                newline);
      continue;
    }

    for (;;) {
      installRule(p, Rule::local);
      platform::Condition opened =
          openLockedList(p.platform.drives, p.selectedFile, file.file, file.lock);
      if (!opened || platform::notAFile(opened)) {
        installRule(p, Rule::errorTrap);
        return true;
      }
      file.file.close();
      file.lock.release();
      if (opened.number == cond::directoryFull) {
        installRule(p, Rule::errorTrap);
        locate(p, 8, 1);
        setColour(p, p.colours.alert);
        printText(p,
                  "File not found on disk in Drive " + letter +
                      " and no space exists in disk directory for",
                  zone);
        printText(p,
                  "adding a new file.  Insert another disk or add file to disk in another drive.",
                  newline);
        break;
      }
      if (opened.number != cond::writeProtected) failure(p, opened, where::open);
      installRule(p, Rule::errorTrap);
      if (!writeProtectWait(p)) break;
    }
  }
}

// The header's date in words, MARCH 5, 1990. A date whose month is not 01 to 12 is shown as it
// is stored.
std::string dateInWords(const std::string& stored) {
  bool monthOk = stored.size() == 10 && stored[0] >= '0' && stored[0] <= '1' && stored[1] >= '0' &&
                 stored[1] <= '9';
  int month = monthOk ? (stored[0] - '0') * 10 + (stored[1] - '0') : 0;
  if (month < 1 || month > 12) return stored;
  std::string day = stored.substr(3, 2);
  if (day[0] == '0') day.erase(0, 1);
  return std::string(monthNames[static_cast<std::size_t>(month)]) + " " + day + ", " +
         stored.substr(6, 4);
}

// Writes the new description into the header of an existing file. On a write-protected disk
// the user may remove the protection and go on, or give up the change (returns false). A list
// that another program had open when it was opened here is left as it is (returns false).
bool storeDescription(Program& p, ListFile& file, const std::string& description) {
  if (file.lock.inUse()) {
    file.file.close();
    locate(p, 8, 1);
    setColour(p, p.colours.alert);
    printText(p,
              std::string(1, kGrave) + file.path.substr(2, file.path.size() - 6) +
                  "' is in use by another PELIDOR.  The description was not changed.",
              newline);
    return false;
  }
  record::putLeft(file.buffer, record::header::description, description);
  stampHeader(file.buffer, {.date = HeaderChange::Date::today}, p.platform.clock->dateText());
  for (;;) {
    platform::Condition c = tryWriteRecord(file, 1);
    if (!c) c = platform::syncFile(file.file);
    if (!c) c = file.file.close();
    if (!c) return true;
    if (c.number != cond::writeProtected) failure(p, c, where::description);
    if (!writeProtectWait(p)) return false;
    // The file was opened read-only; open it again, for writing if the disk now allows it.
    std::filesystem::path path = file.file.path();
    if (platform::Condition reopened = platform::openRandomPath(path, file.file)) {
      failure(p, reopened, where::description);
    }
  }
}

// The description question and entry. `ask`: the file has a description to keep or change.
void askDescription(Program& p, ListFile& file, bool ask, bool writeToFile) {
  if (ask) {
    locate(p, 16, 1);
    setColour(p, p.colours.text);
    p.helpTopic = shell::HelpTopic::fileDescription;
    printText(p, "CHANGE DESCRIPTION? (Y/N) ", join);
    setColour(p, kYellow);
    printText(p, "N", newline);
    std::string key;
    for (;;) {
      locate(p, 16, 27, shown);
      key = pollKeyClockRunning(p);
      if (key == kEsc || key == kEnter) key = "N";
      if (key == "Y" || key == "N") break;
    }
    setColour(p, kLightGrey);
    setCursor(p, hidden);
    locate(p, 16, 27);
    printText(p, key, newline);
    if (key == "N") return;
  }
  locate(p, 18, 1);
  setColour(p, p.colours.text);
  printText(p, "ENTER DESCRIPTION:", newline);
  p.helpTopic = shell::HelpTopic::fileDescription;
  std::string answer = editField(p, 18, 23, 55);
  std::string typed = record::upcase(record::cleanInput(answer, false));
  if (!typed.empty() && typed[0] != ' ' && typed != kEsc) {
    typed.resize(55, ' ');
    if (!writeToFile || storeDescription(p, file, typed)) p.description = typed;
  }
  locate(p, 18, 23);
  if (p.description[0] != '\0') {
    setColour(p, kLightGrey);
    printText(p, p.description, newline);
  } else {
    setColour(p, kYellow);
    printText(p, "(NONE ENTERED)", newline);
  }
}

// Deletes the empty file the open has just created, unless another program has the list open:
// then the file is its own.
void removeCreatedFile(Program& p, ListFile& file) {
  std::uint64_t size = 0;
  platform::fileSize(file.file, size);
  std::filesystem::path path = file.file.path();
  file.file.close();
  if (size != 0 || file.lock.inUse()) return;
  if (platform::fileops::unlink(path.c_str()) != 0 && errno != ENOENT) {
    failure(p, platform::conditionFromErrno(errno, false, path.parent_path()), where::removeNew);
  }
}

// The header check, the report on the file and the description.
void reportFile(Program& p, const std::string& name, ListFile& file, bool existedBefore) {
  // Something at the name that is no regular file (a folder, a device, a pipe, a link leading
  // nowhere) was refused by the open.
  if (!file.file.isOpen()) {
    p.selectedFile.clear();
    showNotADataFile(p, 10, name);
    return;
  }
  if (platform::Condition c = loadHeader(file, p.platform.clock->dateText())) {
    failure(p, c, location::readRecord);
  }
  // A file of 0 bytes holds nothing, not even a header: the program was stopped after
  // creating it for a record command and before ADD RECORDS wrote to it. It is a new list, not
  // a foreign file. A size that cannot be read is taken as that of a whole header.
  std::uint64_t size = record::kRecordSize;
  platform::fileSize(file.file, size);
  bool holdsBytes = size > 0;
  if (!isDataFile(file.buffer, size, existedBefore && holdsBytes)) {
    p.selectedFile.clear();
    showNotADataFile(p, 10, name);
    return;
  }
  // A count below 1 is a new list, unless entries are present: then it is damage.
  bool counted = file.storedCount >= 1 || file.damagedCount;
  p.selectedOnDisk = existedBefore;  // a list on the disk is never made again if it goes
  p.description = record::getField(file.buffer, record::header::description);
  locate(p, 1, 1);
  setColour(p, p.colours.accent);
  printText(p, p.selectedFile + std::string(7, ' '), newline);
  locate(p, 10, 1);

  if (counted) {
    setColour(p, p.colours.accent);
    printText(p, std::string(1, kGrave) + name + "' FOUND  --", join);
    tabTo(p, 23);
    printText(p, p.description, zone);
    printText(p, blankLine, join);
    tabTo(p, 23);
    printText(p, "CONTAINS", join);
    printNumber(p, file.lastRecord - 1, join);
    printText(p, "RECORDS ", join);
    std::string sortState = record::getField(file.buffer, record::header::sortState);
    if (sortState[0] == '\0') {
      printText(p, "UNSORTED", newline);
    } else {
      printText(p, "SORTED BY ", join);
      printText(p, sortState, newline);
    }
    tabTo(p, 23);
    printText(
        p,
        "LAST UPDATED ON " + dateInWords(record::getField(file.buffer, record::header::lastUpdate)),
        newline);
    if (file.damagedCount) {
      // The record commands work on the records present; check --repair mends the header.
      locate(p, 14, 23);
      setColour(p, p.colours.alert);
      printText(p, "DAMAGED FILE: HEADER COUNTS", join);
      printNumber(p, std::max(file.storedCount - 1, 0), join);
      printText(p, "RECORDS.", newline);
    }
    askDescription(p, file, p.description[0] != '\0', true);
    return;
  }

  std::string letter(1, p.selectedFile[0]);
  setColour(p, kYellow);
  printText(
      p, "File not found on disk in Drive " + letter + ".  A new file will be created if a record",
      join);
  printText(p, "is added.", zone);
  printText(p, blankLine, join);
  printText(p, "If a file description is entered, it will be used as the title for printed", join);
  printText(p, "record lists.", newline);
  // A file that existed with no entries counted is kept as it is, like a new file: a
  // description entered for it is stored by ADD RECORDS with the first header.
  if (existedBefore) {
    file.file.close();
  } else {
    removeCreatedFile(p, file);
  }
  file.lock.release();
  askDescription(p, file, existedBefore, false);
}

// One selection, from the cleared selection to the description.
void selectOnce(Program& p) {
  p.selectedFile.clear();
  drawFrame(p);
  locate(p, 1, 33);
  printText(p, " SELECT FILES ", newline);
  for (;;) {
    std::optional<std::string> name = askFileName(p);
    if (!name) {
      p.selectedFile.clear();
      return;
    }
    ListFile file;  // its lock is given up after the file is closed
    bool existedBefore = true;
    if (!openOnDrive(p, *name, file, existedBefore)) continue;
    reportFile(p, *name, file, existedBefore);
    return;
  }
}

}  // namespace

void selectFiles(Program& p) {
  do {
    selectOnce(p);
  } while (choiceFooter(p, 21, "TO SELECT FILE", "PRESS <S>"));
}

}  // namespace pelidor::datafile
