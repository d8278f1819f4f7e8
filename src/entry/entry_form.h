// SPDX-License-Identifier: GPL-3.0-or-later
// The record entry form: the eight fields of an entry asked one after the other at fixed rows,
// each answer cleaned, checked and stored straight into a record buffer. ADD RECORDS runs it
// for a new record and again in change mode to correct it; CHANGE RECORDS runs it in change
// mode over a record read from the file. The form never reads or writes the file.
#pragma once

#include <string>

#include "record/layout.h"
#include "shell/program.h"

namespace pelidor::entry {

// The main-menu command that runs the form.
enum class EntryCommand { addRecords, changeRecords, deleteRecords };

// Defaults for the answers left empty while adding; an empty text means no default.
struct EntryDefaults {
  std::string city;
  std::string state;
  std::string postalCode;
  std::string areaCode;
  std::string idCode;
};

enum class EntryOutcome { completed, stopped };

// What the form works on, owned by the command that runs it. Whether the record already holds
// values (change mode) is the field editor's `changeMode` flag.
struct EntryForm {
  EntryCommand command = EntryCommand::addRecords;
  char nameMode = 'P';  // "B" business, "P" personal; the user switches it on the name field
  EntryDefaults defaults;
  std::string sortState;       // the file's sort-state text; its first letter names the sort key
  bool sortStateValid = true;  // cleared when CHANGE enters the field the file is sorted by
};

// The labels of the form, and (except for DELETE) the name-mode hint.
void drawEntryLabels(shell::Program& p, EntryCommand command, char nameMode);

// Asks the fields into `record`. Stopped by Esc in any field, or by an empty name outside
// change mode; the fields stored until then stay in `record`.
EntryOutcome runEntryForm(shell::Program& p, EntryForm& form, record::Record& record);

}  // namespace pelidor::entry
