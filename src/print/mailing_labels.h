// SPDX-License-Identifier: GPL-3.0-or-later
// PRINT MAILING LABELS: a range of records as address labels, one to five across.
#pragma once

#include "shell/program.h"

namespace pelidor::print {

void printMailingLabels(shell::Program& p);

}  // namespace pelidor::print
