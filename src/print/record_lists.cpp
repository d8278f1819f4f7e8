// PRINT RECORD LISTS.
#include "print/record_lists.h"

namespace pelidor::print {

void printRecordLists(shell::Program& p) {
  (void)p;
}

}  // namespace pelidor::print
