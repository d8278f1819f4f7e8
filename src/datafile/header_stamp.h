// SPDX-License-Identifier: GPL-3.0-or-later
// The one stamp every command puts on a list's header when it has changed the list: the count,
// the sort state, the date of the last update and the program's tag, set from what the command
// did.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "datafile/list_file.h"

namespace pelidor::datafile {

// What a command did to a list, as its header is to tell it.
struct HeaderChange {
  // The records the list holds now, the header included; none: the count stays as stored.
  std::optional<int> lastRecord = std::nullopt;
  // The order the entries are in now (a text beginning with code 0: in no order); none: the
  // sort state stays as stored.
  std::optional<std::string> sortState = std::nullopt;
  // today: the entries (or the description) changed; ifNone: a header without a date yet (a
  // new list's reads as NULs) gets today's; kept: the date stays.
  enum class Date { kept, ifNone, today } date = Date::kept;
};

// Stamps `header` with `change`: its count, its sort state (unsorted in its one stored form,
// code 0 and 15 spaces), the date `today` (MM-DD-YYYY) as `change.date` says, and the program's
// tag, the mark of a header this program wrote.
void stampHeader(record::Record& header, const HeaderChange& change, std::string_view today);

}  // namespace pelidor::datafile
