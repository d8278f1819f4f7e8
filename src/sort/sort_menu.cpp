// SORT RECORDS.
#include "sort/sort_menu.h"

namespace pelidor::sort {

void sortRecords(shell::Program& p) {
  (void)p;
}

}  // namespace pelidor::sort
