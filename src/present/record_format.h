// SPDX-License-Identifier: GPL-3.0-or-later
// Readable forms of stored records: the name line (personal names last name first), postal
// codes with their dash or space, telephone numbers with area code and dash, and the two-line
// screen form of a record used by DISPLAY and SEARCH.
#pragma once

#include <string>
#include <string_view>

#include "record/layout.h"
#include "shell/program.h"

namespace pelidor::present {

// At most 29 characters: a business name as stored; a personal one as SMITH, JOHN A. DR.
std::string formatNameLine(const record::Record& record);

// Room for a name line while it is built, before it is cut to its length.
struct NameLineBuffer {
  char text[64];
};
// The same line built in `buffer` without allocating, for scans that build one per entry;
// the view is into `buffer`, or into `record` for a business name.
std::string_view formatNameLine(const record::Record& record, NameLineBuffer& buffer);
// From the 9-character field: 95814-1234, K1A 0B1 (and 3 spaces), or 5 characters.
std::string formatPostalCode(std::string_view postalField);
// From the 10-character field: (805) 555-1212, 6 spaces and 555-1234, or 10 spaces.
std::string formatPhone(std::string_view telephoneField);
// Prints file record `n` (user's number n - 1) from the buffer as two screen lines.
void showRecordLines(shell::Program& p, int n, const record::Record& record);

}  // namespace pelidor::present
