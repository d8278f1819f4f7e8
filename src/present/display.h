// SPDX-License-Identifier: GPL-3.0-or-later
// DISPLAY RECORDS: a range of records on the screen, ten to a page.
#pragma once

#include "shell/program.h"

namespace pelidor::present {

void displayRecords(shell::Program& p);

}  // namespace pelidor::present
