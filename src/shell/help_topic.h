// SPDX-License-Identifier: GPL-3.0-or-later
// Where the user stands on F1, the help topic each screen and question sets, and the shape of
// the table of help pages shown for it.
#pragma once

#include <string>
#include <vector>

namespace pelidor::shell {

// Where the user stands. Each question sets its topic before it reads the answer; the first
// question of each main-menu option tells the option as a whole as well.
enum class HelpTopic {
  none,  // no help here: F1 is an ordinary key
  title,
  mainMenu,
  footer,         // run again or return to the main menu
  searchRecords,  // the footer after a search
  // ADD RECORDS: the default data.
  defaultCity,
  defaultState,
  defaultPostalCode,
  defaultAreaCode,
  defaultIdCode,
  // The entry form of ADD and CHANGE, field by field, and the choice after a record.
  formName,
  formOrganization,
  formStreet,
  formCity,
  formState,
  formPostalCode,
  formTelephone,
  formIdCode,
  addChoice,
  // CHANGE and DELETE.
  recordNumber,
  confirmRecord,
  // SORT, SEARCH, DISPLAY and PRINT.
  sortOrder,
  sortCapitals,
  searchMode,
  searchOptions,
  searchKey,
  recordRange,
  recordPage,  // a full page of DISPLAY or SEARCH waiting for a key
  printIdCodes,
  printerType,
  labelsAcross,
  labelLength,
  printerReady,
  printerFailure,
  printerUnwritable,  // the destination can't be written: nothing printed
  // SELECT FILES and MANAGE FILES.
  fileName,
  fileDrive,
  fileDescription,
  manageOption,
  manageSource,
  manageTarget,
  manageConfirm,
};

// One help page: its title on row 1 and up to kHelpLines lines of at most 78 characters.
struct HelpPage {
  std::string title;
  std::vector<std::string> lines;
};
inline constexpr int kHelpLines = 19;

// The table of help pages the program's entry point installs.
using HelpPages = HelpPage (*)(HelpTopic);

}  // namespace pelidor::shell
