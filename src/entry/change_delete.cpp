// CHANGE RECORDS and DELETE RECORDS.
#include "entry/change_delete.h"

namespace pelidor::entry {

void changeRecords(shell::Program& p) {
  (void)p;
}
void deleteRecords(shell::Program& p) {
  (void)p;
}

}  // namespace pelidor::entry
