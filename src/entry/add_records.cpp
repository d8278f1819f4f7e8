// ADD RECORDS.
#include "entry/add_records.h"

namespace pelidor::entry {

void addRecords(shell::Program& p) {
  (void)p;
}

}  // namespace pelidor::entry
