// SELECT FILES.
#include "datafile/select_files.h"

namespace pelidor::datafile {

void selectFiles(shell::Program& p) {
  (void)p;
}

}  // namespace pelidor::datafile
