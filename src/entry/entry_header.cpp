// Header fields shared by the record commands.
#include "entry/entry_header.h"

namespace pelidor::entry {

void putSortState(datafile::Record& header, std::string_view sortState) {
  if (!sortState.empty() && sortState[0] == '\0') {
    datafile::putLeft(header, datafile::header::sortState, datafile::unsortedState());
  } else {
    datafile::putLeft(header, datafile::header::sortState, sortState);
  }
}

}  // namespace pelidor::entry
