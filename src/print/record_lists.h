// SPDX-License-Identifier: GPL-3.0-or-later
// PRINT RECORD LISTS: a range of records as a paged table on the printer.
#pragma once

#include "shell/program.h"

namespace pelidor::print {

void printRecordLists(shell::Program& p);

}  // namespace pelidor::print
