// DISPLAY RECORDS.
#include "present/display.h"

namespace pelidor::present {

void displayRecords(shell::Program& p) {
  (void)p;
}

}  // namespace pelidor::present
