// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu's dispatch table.
#include "commands.h"

#include "datafile/list_file.h"
#include "datafile/select_files.h"
#include "entry/add_records.h"
#include "entry/change_delete.h"
#include "files/manage_files.h"
#include "help/help_texts.h"
#include "present/display.h"
#include "print/mailing_labels.h"
#include "print/record_lists.h"
#include "search/search_menu.h"
#include "sort/sort_menu.h"

namespace pelidor {

void installCommands(shell::Program& p) {
  shell::MenuCommands& c = p.commands;
  // The position is the command's number: the empty slot 0 makes addRecords 1 and
  // printMailingLabels 8. Moving or inserting an entry renumbers those after it.
  c.records = {nullptr,
               entry::addRecords,
               entry::changeRecords,
               entry::deleteRecords,
               sort::sortRecords,
               search::searchRecords,
               present::displayRecords,
               print::printRecordLists,
               print::printMailingLabels};
  c.selectFiles = datafile::selectFiles;
  c.manageFiles = files::manageFiles;
  c.withSelectedFile = datafile::withSelectedFile;
  // Help is set on the program itself, not in the command table like the others.
  p.helpPages = help::helpPage;
}

}  // namespace pelidor
