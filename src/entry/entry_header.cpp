// Header fields shared by the record commands.
#include "entry/entry_header.h"

namespace pelidor::entry {

void putSortState(record::Record& header, std::string_view sortState) {
  if (!sortState.empty() && sortState[0] == '\0') {
    record::putLeft(header, record::header::sortState, record::unsortedState());
  } else {
    record::putLeft(header, record::header::sortState, sortState);
  }
}

}  // namespace pelidor::entry
