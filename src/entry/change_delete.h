// SPDX-License-Identifier: GPL-3.0-or-later
// CHANGE RECORDS and DELETE RECORDS: a record chosen by number, shown in the entry form, then
// changed in place or overwritten with the deletion mark.
#pragma once

#include "entry/entry_form.h"
#include "record/layout.h"
#include "shell/program.h"

namespace pelidor::entry {

void changeRecords(shell::Program& p);
void deleteRecords(shell::Program& p);
// The flow both commands share; `command` is CHANGE or DELETE.
void changeOrDeleteRecords(shell::Program& p, EntryCommand command);

// Prints the record at the answer positions of the entry form, in yellow: a personal name in
// reading order, every other field as stored.
void showRecordInForm(shell::Program& p, const record::Record& record);

}  // namespace pelidor::entry
