// CHANGE RECORDS and DELETE RECORDS: a record chosen by number, shown in the entry form, then
// changed in place or overwritten with the deletion mark.
#pragma once

#include "shell/program.h"

namespace pelidor::entry {

void changeRecords(shell::Program& p);
void deleteRecords(shell::Program& p);

}  // namespace pelidor::entry
