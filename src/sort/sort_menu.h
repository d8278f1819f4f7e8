// SORT RECORDS: the sort menu, the capitals question and the footer.
#pragma once

#include "shell/program.h"

namespace pelidor::sort {

void sortRecords(shell::Program& p);

}  // namespace pelidor::sort
