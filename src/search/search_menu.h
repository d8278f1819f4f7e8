// SPDX-License-Identifier: GPL-3.0-or-later
// SEARCH RECORDS: the search menu, the key and the options.
#pragma once

#include "shell/program.h"

namespace pelidor::search {

void searchRecords(shell::Program& p);

}  // namespace pelidor::search
