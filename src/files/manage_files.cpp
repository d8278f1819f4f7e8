// SPDX-License-Identifier: GPL-3.0-or-later
// MANAGE FILES: the menu, the source and target questions, RENAME and DELETE, and the ending
// shared by every operation. COPY and MERGE move their records through transfer.cpp.
#include "files/manage_files.h"

#include <algorithm>
#include <optional>

#include "datafile/file_name_dialog.h"
#include "datafile/list_lock.h"
#include "files/transfer.h"
#include "platform/keys.h"
#include "shell/error_trap.h"
#include "shell/field_editor.h"
#include "shell/key_reader.h"
#include "shell/screen.h"
#include "shell/texts.h"

namespace pelidor::files {
namespace {

using namespace shell;
using platform::Condition;
namespace condition = platform::condition;
namespace keys = platform::keys;

constexpr std::string_view kWriteProtected =
    "Disk is write-protected. Remove the write-protect tape. Press a key when ready.";
constexpr std::string_view kNoDirectorySpace =
    "No space in disk directory for new file.  Copy to another disk.";

// How an operation ended: with the "... NOT DONE" line, or with its own last line.
enum class Ending { notDone, shown };

// The files chosen for the operation under way. Both lists are locked against other programs
// from the moment they are found until the operation ends.
struct Choice {
  FileOperation op = FileOperation::rename;
  std::string word;  // "RENAME", "COPY", ...
  std::string into;  // "IN" for a merge
  char sourceDrive = 'A';
  std::string sourceName;  // "OLD"
  std::string sourceFull;  // "A:OLD.PLD"
  char targetDrive = 'A';
  std::string targetName;
  std::string targetFull;
  datafile::ListLock sourceLock;
  datafile::ListLock targetLock;
};

std::string inQuotes(std::string_view name) {
  return std::string(1, kGrave) + std::string(name) + "'";
}

std::string inUseByAnother(std::string_view name) {
  return inQuotes(name) + " is in use by another PELIDOR.";
}

bool blankAnswer(const std::string& answer) {
  return answer == keys::kEsc || answer.find_first_not_of(' ') == std::string::npos;
}

// Rows `row` to `row` + 3 blank, the print position back at the start of `row`.
void blankFourRows(Program& p, int row) {
  for (int r = row; r < row + 4; ++r) clearRow(p, r);
  locate(p, row, 1);
}

void drawMenu(Program& p) {
  drawFrame(p);
  locate(p, 1, 33);
  printText(p, " MANAGE FILES ", join);
  setColour(p, kYellow, kBlack);
  locate(p, 4, 37);
  printText(p, "MODES", newline);
  setColour(p, p.colours.text);
  printText(p, "", newline);
  tabTo(p, 18);
  printText(p, "1    RENAME FILES", join);
  tabTo(p, 46);
  printText(p, "4    MERGE FILES", newline);
  tabTo(p, 18);
  printText(p, "2    COPY FILES  ", newline);
  tabTo(p, 18);
  printText(p, "3    DELETE FILES", newline);
}

// The option answer: a digit 1 to 6, an empty answer, " " or "0", or Esc. Other digits are
// refused by asking again.
std::string askOption(Program& p) {
  for (;;) {
    locate(p, 10, 29);
    printText(p, "ENTER OPTION NUMBER: ", newline);
    p.helpTopic = shell::HelpTopic::manageOption;
    std::string answer = editField(p, 10, 50, 1, record::CharClass::digits);
    if (answer.empty() || answer == keys::kEsc || answer == " " || answer == "0") return answer;
    if (answer[0] >= '1' && answer[0] <= '6') return answer;
  }
}

// Whether an existing file, its record 1 in the buffer, is a data file. A size that cannot be
// read is taken as that of a whole header.
bool holdsDataFile(const datafile::ListFile& file) {
  std::uint64_t size = record::kRecordSize;
  platform::fileSize(file.file, size);
  return datafile::isDataFile(file.buffer, size, true);
}

// The file being worked on, named and found on its drive; its header is shown on row 15.
enum class SourceResult { found, cancelled, notADataFile };

SourceResult showSourceHeader(Program& p, Choice& c) {
  installRule(p, Rule::errorTrap);
  datafile::ListFile file;
  if (Condition cond = openExistingDataFile(p.platform.drives, c.sourceFull, file)) {
    failure(p, cond, location::sourceHeader);
  }
  // The records a copy or a merge moves: those the header counts, read against the file.
  if (Condition cond = datafile::loadHeader(file, "")) failure(p, cond, location::sourceHeader);
  if (!holdsDataFile(file)) {
    datafile::showNotADataFile(p, 15, c.sourceName);
    return SourceResult::notADataFile;
  }
  locate(p, 15, 1);
  int sourceLast = file.lastRecord;
  setColour(p, kYellow);
  printNumber(p, sourceLast - 1, join);
  printText(p, "RECORDS -- ", join);
  printText(p, record::getField(file.buffer, record::header::description), newline);
  return SourceResult::found;
}

SourceResult askSource(Program& p, Choice& c) {
  enum class Step { prompt, name, drive } step = Step::prompt;
  for (;;) {
    if (step == Step::prompt) {
      setColour(p, p.colours.text);
      locate(p, 12, 1);
      printText(p, "ENTER NAME OF PELIDOR DATA FILE TO " + c.word + ":", newline);
      step = Step::name;
    }
    if (step == Step::name) {
      p.helpTopic = shell::HelpTopic::manageSource;
      std::string typed = editField(p, 12, 47, 8);
      blankFourRows(p, 14);
      if (blankAnswer(typed)) return SourceResult::cancelled;
      datafile::CheckedName name = datafile::checkFileName(p, typed);
      if (!name.valid) continue;
      c.sourceName = name.name;
      step = Step::drive;
    }
    setColour(p, p.colours.text);
    locate(p, 13, 1);
    printText(p, "FILE " + inQuotes(c.sourceName) + " IS ON DISK IN WHICH DRIVE?      ", newline);
    setColour(p, kYellow);
    locate(p, 13, 47);
    printText(p, "A", join);
    std::optional<char> drive = datafile::askDrive(p, 13, 47);
    if (!drive) {
      step = Step::name;
      continue;
    }
    c.sourceDrive = *drive;
    c.sourceFull = fullDataFileName(c.sourceDrive, c.sourceName);

    installRule(p, Rule::local);
    Condition found = platform::testForReading(p.platform.drives, c.sourceFull);
    if (found.number != condition::driveNotReady && found.number != condition::fileNotFound &&
        found.number != condition::directoryFull) {
      Condition locked = datafile::lockList(p.platform.drives, c.sourceFull, c.sourceLock);
      if (platform::notAFile(locked)) {
        // A folder, a pipe, a device or a link to none of them at the name.
        installRule(p, Rule::errorTrap);
        datafile::showNotADataFile(p, 15, c.sourceName);
        return SourceResult::notADataFile;
      }
      if (locked.number == condition::driveNotReady) {
        found = locked;
      } else if (locked) {
        failure(p, locked, location::sourceTest);
      }
    }
    if (found.number == condition::driveNotReady) {
      setColour(p, p.colours.alert);
      locate(p, 15, 1);
      printText(p,
                std::string("Drive ") + c.sourceDrive + " is not available or disk is not ready.",
                newline);
      continue;
    }
    if (found.number == condition::fileNotFound || found.number == condition::directoryFull) {
      setColour(p, p.colours.alert);
      clearRow(p, 13);
      printText(p,
                inQuotes(c.sourceName) + " not found on disk in Drive " + c.sourceDrive +
                    ".  Re-enter file name, then drive name.",
                newline);
      step = Step::prompt;
      continue;
    }
    if (c.sourceLock.inUse()) {
      setColour(p, p.colours.alert);
      locate(p, 15, 1);
      printText(p, inUseByAnother(c.sourceName), newline);
      continue;
    }
    // Any other failure of the test: the opening that follows tells.
    return showSourceHeader(p, c);
  }
}

// Y or N at (row, column), where the default "N" is shown; Enter, Esc and the space bar mean N.
char askDeleteAnswer(Program& p, int row, int column) {
  p.helpTopic = shell::HelpTopic::manageConfirm;
  for (;;) {
    locate(p, row, column, shown);
    std::string key = pollKeyClockRunning(p);
    if (key == keys::kEnter || key == keys::kEsc || key == " ") return 'N';
    if (key == "Y" || key == "N") return key[0];
  }
}

Ending deleteSource(Program& p, Choice& c) {
  setColour(p, p.colours.text);
  locate(p, 17, 1);
  printText(p, "DELETE " + inQuotes(c.sourceFull) + "? (Y/N)", newline);
  int column = static_cast<int>(c.sourceFull.size()) + 19;
  setColour(p, kYellow);
  locate(p, 17, column);
  printText(p, "N", join);
  char answer = askDeleteAnswer(p, 17, column);
  setColour(p, kLightGrey);
  setCursor(p, hidden);
  locate(p, 17, column);
  printText(p, std::string(1, answer), join);
  if (answer == 'N') return Ending::notDone;

  installRule(p, Rule::local);
  for (;;) {
    Condition cond = platform::testForAppending(p.platform.drives, c.sourceFull);
    if (!cond) cond = platform::deleteFile(p.platform.drives, c.sourceFull);
    if (!cond) break;
    if (cond.number != condition::writeProtected) failure(p, cond, location::deleteSource);
    setColour(p, p.colours.alert);
    locate(p, 19, 1);
    printText(p, kWriteProtected, newline);
    std::string key = waitKeyClockRunning(p);
    clearRow(p, 19);
    if (key == keys::kEsc) return Ending::notDone;
  }
  setColour(p, p.colours.accent);
  locate(p, 19, 28);
  printText(p, "DELETE OF " + inQuotes(c.sourceName) + " DONE", newline);
  return Ending::shown;
}

// Replace? or Continue? at (20, column): Y goes on, N or Enter asks for the target again; every
// other key, Esc included, leaves the question waiting.
bool askGoOn(Program& p, int column) {
  p.helpTopic = shell::HelpTopic::manageConfirm;
  for (;;) {
    locate(p, 20, column, shown);
    std::string key = pollKeyClockRunning(p);
    if (key.empty()) continue;
    if (key == "Y") {
      setCursor(p, hidden);
      setColour(p, kLightGrey);
      locate(p, 20, column);
      printText(p, "Y", join);
      return true;
    }
    if (key == "N" || key == keys::kEnter) {
      setCursor(p, hidden);
      locate(p, 18, 1);
      printText(p, std::string(240, ' '), newline);
      return false;
    }
    setColour(p, kYellow);
    locate(p, 20, column);
    printText(p, "N", join);
  }
}

// Beeps and refuses a target that is the source itself.
void refuseSameFile(Program& p, const Choice& c) {
  beep(p);
  setColour(p, p.colours.alert);
  clearRow(p, 18, zone);
  printText(p, "YOU CANNOT " + c.word + " A FILE " + c.into + "TO ITSELF!  Re-enter file name.",
            newline);
}

// Renames the source within its drive: done, given up (Esc at the write-protect message), or
// the name to be asked for again (no room in the directory).
enum class RenameResult { done, notDone, askAgain };

RenameResult renameSource(Program& p, Choice& c) {
  for (;;) {
    Condition cond = platform::renameFile(p.platform.drives, c.sourceFull, c.targetFull);
    if (!cond) return RenameResult::done;
    if (cond.number == condition::writeProtected) {
      setColour(p, p.colours.alert);
      locate(p, 19, 1);
      printText(p, kWriteProtected, newline);
      std::string key = waitKeyClockRunning(p);
      locate(p, 19, 1);
      printText(p, std::string(240, ' '), newline);
      if (key == keys::kEsc) return RenameResult::notDone;
      continue;
    }
    if (cond.number == condition::directoryFull) {
      setColour(p, p.colours.alert);
      locate(p, 20, 1);
      printText(p, kNoDirectorySpace, newline);
      return RenameResult::askAgain;
    }
    failure(p, cond, location::renameTarget);
  }
}

// The steps of choosing the target and running the operation on it. Each step returns the one
// that follows; notDone and shown end the operation with that ending.
enum class Step { prompt, name, drive, check, run, notDone, shown };

Step showTargetPrompt(Program& p, const Choice& c) {
  setColour(p, p.colours.text);
  locate(p, 17, 1);
  printText(p, c.word + " " + inQuotes(c.sourceName) + " FILE " + c.into + "TO PELIDOR DATA FILE:",
            newline);
  return Step::name;
}

Step askTargetName(Program& p, Choice& c) {
  c.targetLock.release();
  p.helpTopic = shell::HelpTopic::manageTarget;
  std::string typed = editField(p, 17, 47, 8);
  blankFourRows(p, 19);
  if (blankAnswer(typed)) return Step::notDone;
  datafile::CheckedName name = datafile::checkFileName(p, typed);
  if (!name.valid) return Step::prompt;
  c.targetName = name.name;
  return Step::drive;
}

// A rename stays on the source's drive; the others ask for the target's drive.
Step askTargetDrive(Program& p, Choice& c) {
  if (c.op == FileOperation::rename) {
    c.targetDrive = c.sourceDrive;
  } else {
    setColour(p, p.colours.text);
    locate(p, 18, 1);
    printText(
        p,
        c.word + " " + c.into + "TO " + inQuotes(c.targetName) + " ON DISK IN WHICH DRIVE?      ",
        newline);
    setColour(p, kYellow);
    locate(p, 18, 47);
    printText(p, "A", join);
    std::optional<char> drive = datafile::askDrive(p, 18, 47);
    if (!drive) return Step::name;
    c.targetDrive = *drive;
  }
  c.targetFull = fullDataFileName(c.targetDrive, c.targetName);
  return Step::check;
}

// Looks at the target: refused when it is the source, in use or (for a rename) existing;
// asked about when it exists; run on when it is new.
Step checkTarget(Program& p, Choice& c) {
  const bool rename = c.op == FileOperation::rename;
  if (c.targetFull == c.sourceFull) {
    refuseSameFile(p, c);
    return Step::prompt;
  }
  installRule(p, Rule::local);
  Condition cond = platform::testForReading(p.platform.drives, c.targetFull);
  // A target that exists, or that a copy or rename will make, is locked before it is
  // looked at.
  bool goesOn =
      !cond ||
      (cond.number != condition::driveNotReady && cond.number != condition::directoryFull &&
       !(cond.number == condition::fileNotFound && c.op == FileOperation::merge));
  if (goesOn) {
    // Two drives that are one folder: the same list under another drive letter.
    if (c.sourceLock.holds(p.platform.drives, c.targetFull)) {
      refuseSameFile(p, c);
      return Step::prompt;
    }
    Condition locked = datafile::lockList(p.platform.drives, c.targetFull, c.targetLock);
    if (platform::notAFile(locked)) {
      installRule(p, Rule::errorTrap);
      datafile::showNotADataFile(p, 20, c.targetName);
      return Step::shown;
    }
    if (locked.number == condition::driveNotReady) {
      cond = locked;
    } else if (locked) {
      failure(p, locked, location::targetTest);
    } else if (c.targetLock.inUse()) {
      setColour(p, p.colours.alert);
      locate(p, rename ? 19 : 20, 1);
      printText(p, inUseByAnother(c.targetName), newline);
      return rename ? Step::prompt : Step::drive;
    }
  }
  if (!cond) {
    datafile::ListFile file;
    cond = openExistingDataFile(p.platform.drives, c.targetFull, file);
    if (!cond) cond = datafile::tryReadRecord(file, 1);
    if (!cond) {
      if (!holdsDataFile(file)) {
        datafile::showNotADataFile(p, 20, c.targetName);
        return Step::shown;
      }
      file.file.close();
      std::string exists = inQuotes(c.targetFull) + " file exists.  ";
      if (rename) {
        setColour(p, p.colours.alert);
        locate(p, 19, 1);
        printText(p, exists + "Select another name.", newline);
        return Step::prompt;
      }
      setColour(p, kYellow);
      locate(p, 20, 1);
      bool copy = c.op == FileOperation::copy;
      printText(p, exists + (copy ? "Replace? (Y/N)" : "Continue? (Y/N)"), newline);
      int column = static_cast<int>(c.targetName.size()) + 41;
      locate(p, 20, column);
      printText(p, "N", join);
      return askGoOn(p, column) ? Step::run : Step::prompt;
    }
  }
  if (cond.number == condition::fileNotFound) {
    if (c.op == FileOperation::merge) {
      setColour(p, p.colours.alert);
      clearRow(p, 18, zone);
      printText(p,
                inQuotes(c.targetName) + " not found on disk in Drive " + c.targetDrive +
                    ".  Re-enter file name, then drive name.",
                newline);
      return Step::prompt;
    }
  } else if (cond.number == condition::driveNotReady) {
    setColour(p, p.colours.alert);
    if (rename) {
      locate(p, 19, 1);
      printText(p,
                "Insert disk with " + inQuotes(c.sourceName) +
                    " file and close drive door.  Press any key when ready.",
                newline);
      waitKeyClockRunning(p);
      clearRow(p, 19);
      return Step::check;  // the check again
    }
    locate(p, 20, 1);
    printText(p, std::string("Drive ") + c.targetDrive + " is not available or disk is not ready.",
              newline);
    return Step::drive;
  } else if (cond.number == condition::directoryFull) {
    locate(p, 20, 1);
    printText(p, kNoDirectorySpace, newline);
    // A rename asks for the name again rather than trying the same one once more.
    return rename ? Step::prompt : Step::drive;
  }
  // Not found (copy, rename) or any other failure: the target is taken to be new.
  return Step::run;
}

Step runOnTarget(Program& p, Choice& c) {
  if (c.op == FileOperation::rename) {
    RenameResult result = renameSource(p, c);
    if (result == RenameResult::notDone) return Step::notDone;
    if (result == RenameResult::askAgain) return Step::prompt;
  } else {
    TransferResult result = transferRecords(p, c.op, c.sourceFull, c.targetFull, &c.targetLock);
    if (result == TransferResult::notDone) return Step::notDone;
    if (result == TransferResult::aborted) return Step::shown;
    if (result == TransferResult::directoryFull) return Step::drive;
  }
  clearRow(p, 20);
  setColour(p, p.colours.accent);
  locate(p, 20, 14);
  printText(p,
            c.word + " OF " + inQuotes(c.sourceFull) + " " + c.into + "TO " +
                inQuotes(c.targetFull) + " DONE",
            newline);
  return Step::shown;
}

Ending chooseTargetAndRun(Program& p, Choice& c) {
  Step step = Step::prompt;
  for (;;) {
    switch (step) {
      case Step::prompt:
        step = showTargetPrompt(p, c);
        break;
      case Step::name:
        step = askTargetName(p, c);
        break;
      case Step::drive:
        step = askTargetDrive(p, c);
        break;
      case Step::check:
        step = checkTarget(p, c);
        break;
      case Step::run:
        step = runOnTarget(p, c);
        break;
      case Step::notDone:
        return Ending::notDone;
      case Step::shown:
        return Ending::shown;
    }
  }
}

Ending runOperation(Program& p, FileOperation op) {
  Choice c;
  c.op = op;
  c.word = operationWord(op);
  c.into = intoWord(op);
  if (op == FileOperation::exportFiles || op == FileOperation::importFiles) {
    setColour(p, kYellow);
    locate(p, 12, 21);
    printText(p, c.word + " FILES option not yet available", newline);
    return Ending::notDone;
  }
  SourceResult source = askSource(p, c);
  if (source == SourceResult::cancelled) return Ending::notDone;
  if (source == SourceResult::notADataFile) return Ending::shown;
  if (op == FileOperation::erase) return deleteSource(p, c);
  return chooseTargetAndRun(p, c);
}

}  // namespace

void manageFiles(Program& p) {
  for (;;) {
    drawMenu(p);
    std::string answer = askOption(p);
    if (answer == keys::kEsc) {
      std::string key;
      while ((key = pollKeyClockRunning(p)) != "C" && key != keys::kEnter) {
      }
      if (key == "C") continue;
      return;
    }
    if (answer.empty() || answer == " " || answer == "0") return;

    locate(p, 1, 1);
    printText(p, std::string(14, ' '), join);
    auto op = static_cast<FileOperation>(answer[0] - '0');
    if (runOperation(p, op) == Ending::notDone) {
      setColour(p, p.colours.accent);
      locate(p, 20, 33);
      printText(p, std::string(operationWord(op)) + " NOT DONE", newline);
    }
    // Every operation that got past the menu leaves no file selected.
    installRule(p, Rule::errorTrap);
    p.selectedFile.clear();
    if (!choiceFooter(p, 22, "TO CONTINUE MANAGING FILES", "PRESS <C>")) return;
  }
}

}  // namespace pelidor::files
