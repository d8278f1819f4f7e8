// Stamping a list's header with what a command did.
#include "datafile/header_stamp.h"

#include "shell/texts.h"

namespace pelidor::datafile {

void stampHeader(Record& header, const HeaderChange& change, std::string_view today) {
  if (change.lastRecord) putLastRecord(header, *change.lastRecord);
  if (change.sortState) {
    const std::string& state = *change.sortState;
    putLeft(header, header::sortState,
            !state.empty() && state[0] == '\0' ? unsortedState() : state);
  }
  const bool undated = header[static_cast<std::size_t>(header::lastUpdate.offset)] == 0;
  if (change.date == HeaderChange::Date::today ||
      (change.date == HeaderChange::Date::ifNone && undated)) {
    putLeft(header, header::lastUpdate, today);
  }
  putLeft(header, header::programTag, shell::programTitle);
}

}  // namespace pelidor::datafile
