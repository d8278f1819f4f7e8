// SPDX-License-Identifier: GPL-3.0-or-later
// File-name and drive entry.
#include "datafile/file_name_dialog.h"

#include <algorithm>

#include "record/text.h"
#include "shell/key_reader.h"
#include "shell/screen.h"
#include "shell/texts.h"

namespace pelidor::datafile {

// Works without the screen. The name comes back in capitals even when it is refused, so that
// checkFileName can show it: abc.pld gives ABC and is valid, while A*B.PLD is refused with its
// extension still on.
CheckedName checkFileNameQuietly(std::string_view typed) {
  CheckedName result;
  std::string name = record::upcase(typed);
  result.name = name;
  if (name.find_first_of(" *+=/,;:-?[]\"") != std::string::npos) return result;
  // The length test keeps size() - 4 from wrapping around on short names. Only one extension is
  // removed, so A.PLD.PLD becomes A.PLD and fails on the period that is left.
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".PLD") == 0) {
    name.resize(name.size() - 4);
  }
  result.name = name;
  if (name.find('.') != std::string::npos) return result;
  // The test for empty comes first because name[0] is read next; a bare .PLD ends here.
  if (name.empty() || name[0] < 'A' || name[0] > 'Z') return result;
  // Names reach the disk as file names: no other character may change the path.
  if (name.find_first_of("\\<>|") != std::string::npos ||
      std::any_of(name.begin(), name.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 32; })) {
    // The cast to unsigned char above keeps bytes over 127 from turning negative and being taken
    // for control characters.
    return result;
  }
  result.valid = true;
  return result;
}

CheckedName checkFileName(shell::Program& p, std::string_view typed) {
  CheckedName result = checkFileNameQuietly(typed);
  if (!result.valid) showInvalidFileName(p, result.name);
  return result;
}

void showInvalidFileName(shell::Program& p, std::string_view name) {
  using namespace shell;
  setColour(p, p.colours.alert);
  printText(p, std::string("File name entered, ") + kGrave, join);
  printText(p, name, join);
  printText(p, "', is invalid.", join);
  printText(p, blankLine, join);
  printText(p, "File name must begin with an English alphabet character, must not exceed 8", zone);
  printText(p, "characters, and must not contain  * + = / . , ; : - ? ", join);
  printText(p, "\"", join);
  printText(p, " [ ]  or spaces.", newline);
}

// Waits until a key decides: Enter means drive A, Esc or a space gives up with nullopt, and a
// capital A to J is the drive itself. Any other key beeps and asks again.
std::optional<char> askDrive(shell::Program& p, int row, int column) {
  using namespace shell;
  for (;;) {
    p.helpTopic = shell::HelpTopic::fileDrive;
    std::string key = waitKeyClockRunningAt(p, row, column);
    char letter = 0;
    if (key == platform::keys::kEnter) {
      letter = 'A';
    } else if (key == platform::keys::kEsc || key == " ") {
      locateColumn(p, 1, hidden);
      printText(p, std::string(240, ' '), join);
      printText(p, blankLine, newline);
      return std::nullopt;
    } else if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'J') {
      letter = key[0];
    } else {
      beep(p);
      continue;
    }
    setColour(p, kLightGrey);
    setCursor(p, hidden);
    // Shows the chosen letter where the question stood; the blanks after it wipe the text that
    // followed.
    locate(p, row, column);
    printText(p, std::string(1, letter), join);
    printText(p, std::string(240, ' '), newline);
    return letter;
  }
}

// Three tags pass: one that begins with PELIDOR, twelve zero bytes, or four spaces and eight zero
// bytes. A date of ten zero bytes is refused only if the file existed before, so an all-zero
// header passes for a new file and fails for an old one.
bool isDataFileHeader(const record::Record& headerRecord, bool existedBefore) {
  std::string tag = record::getField(headerRecord, record::header::programTag);
  bool tagOk = tag.compare(0, 7, "PELIDOR") == 0 || tag == std::string(12, '\0') ||
               tag == std::string(4, ' ') + std::string(8, '\0');
  bool dateMissing =
      record::getField(headerRecord, record::header::lastUpdate) == std::string(10, '\0');
  return tagOk && !(existedBefore && dateMissing);
}

void showNotADataFile(shell::Program& p, int row, std::string_view name) {
  shell::setColour(p, p.colours.alert);
  shell::locate(p, row, 1);
  shell::printText(p, std::string(name) + std::string(kNotADataFile), shell::newline);
}

bool isDataFile(const record::Record& headerRecord, std::uint64_t size, bool existedBefore) {
  // An existing file shorter than one record cannot hold a whole header. A new file skips this
  // test, as it may still be empty.
  if (existedBefore && size < record::kRecordSize) return false;
  return isDataFileHeader(headerRecord, existedBefore);
}

}  // namespace pelidor::datafile
