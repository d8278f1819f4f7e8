// SPDX-License-Identifier: GPL-3.0-or-later
// Stamping a list's header with what a command did.
#include "datafile/header_stamp.h"

#include "shell/texts.h"

namespace pelidor::datafile {

// Changes only the record in memory; writing it to the file is left to the caller. A default
// HeaderChange keeps the count, sort state and date but still sets the tag.
void stampHeader(record::Record& header, const HeaderChange& change, std::string_view today) {
  if (change.lastRecord) record::putLastRecord(header, *change.lastRecord);
  if (change.sortState) {
    const std::string& state = *change.sortState;
    record::putLeft(header, record::header::sortState,
                    !state.empty() && state[0] == '\0' ? record::unsortedState() : state);
  }
  // The first byte alone decides: a written date starts with a digit, so ifNone leaves it.
  const bool undated = header[static_cast<std::size_t>(record::header::lastUpdate.offset)] == 0;
  if (change.date == HeaderChange::Date::today ||
      (change.date == HeaderChange::Date::ifNone && undated)) {
    record::putLeft(header, record::header::lastUpdate, today);
  }
  record::putLeft(header, record::header::programTag, shell::programTitle);
}

}  // namespace pelidor::datafile
