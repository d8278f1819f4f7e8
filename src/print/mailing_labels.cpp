// PRINT MAILING LABELS.
#include "print/mailing_labels.h"

namespace pelidor::print {

void printMailingLabels(shell::Program& p) {
  (void)p;
}

}  // namespace pelidor::print
