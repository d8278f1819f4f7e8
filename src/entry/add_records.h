// SPDX-License-Identifier: GPL-3.0-or-later
// ADD RECORDS: default data, then one entry form per new record, appended to the file.
#pragma once

#include "shell/program.h"

namespace pelidor::entry {

void addRecords(shell::Program& p);

}  // namespace pelidor::entry
