// SEARCH RECORDS.
#include "search/search_menu.h"

namespace pelidor::search {

void searchRecords(shell::Program& p) {
  (void)p;
}

}  // namespace pelidor::search
