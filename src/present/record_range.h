// SPDX-License-Identifier: GPL-3.0-or-later
// The record-range question of DISPLAY RECORDS and both print commands.
#pragma once

#include "shell/program.h"

namespace pelidor::present {

struct RecordRange {
  long first = 0;
  long last = 0;
  bool accepted = false;
};

enum class RangeCommand { display, print };

// Shows the file's count and sort state on row 4 and asks the first and last record on row 6.
// Also sets the print counters to zero.
RecordRange askRecordRange(shell::Program& p, RangeCommand command);

// The number of digits of a record number, the longest answer a record-number field takes.
int digitCount(long value);

}  // namespace pelidor::present
