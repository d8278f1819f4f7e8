// SPDX-License-Identifier: GPL-3.0-or-later
// SELECT FILES: choosing (or creating) the data file the record commands work on.
#pragma once

#include "shell/program.h"

namespace pelidor::datafile {

void selectFiles(shell::Program& p);

}  // namespace pelidor::datafile
