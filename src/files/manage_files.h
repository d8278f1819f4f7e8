// SPDX-License-Identifier: GPL-3.0-or-later
// MANAGE FILES: renaming, copying, deleting and merging whole data files.
#pragma once

#include "shell/program.h"

namespace pelidor::files {

void manageFiles(shell::Program& p);

}  // namespace pelidor::files
