// MANAGE FILES.
#include "files/manage_files.h"

namespace pelidor::files {

void manageFiles(shell::Program& p) {
  (void)p;
}

}  // namespace pelidor::files
