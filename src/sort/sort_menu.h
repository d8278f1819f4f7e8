// SPDX-License-Identifier: GPL-3.0-or-later
// SORT RECORDS: the sort menu, the capitals question, the run on the screen and the footer.
#pragma once

#include "shell/program.h"
#include "sort/sort_engine.h"

namespace pelidor::sort {

void sortRecords(shell::Program& p);

// Sorts the open file by `order`, showing the run on rows 16 to 20; `capitalsOption` is 'Y' or
// 'N'. Esc aborts: the file keeps the exchanges made so far and is marked unsorted.
SortOutcome sortFile(shell::Program& p, SortOrder order, char capitalsOption,
                     SortStats* stats = nullptr);

}  // namespace pelidor::sort
