// What ADD, CHANGE and DELETE RECORDS share when they rewrite a file's header.
#pragma once

#include <string_view>

#include "record/layout.h"

namespace pelidor::entry {

// Stores the held sort state in a header record. Any value beginning with code 0 is unsorted
// and is stored in its one form, code 0 and 15 spaces (a new file's header reads as NULs).
void putSortState(record::Record& header, std::string_view sortState);

}  // namespace pelidor::entry
