// What the entry form shows when a record rule refuses an answer, and the change-mode warning
// of a state/province and postal code of different countries.
#pragma once

#include <string_view>

#include "record/verdict.h"
#include "shell/program.h"

namespace pelidor::entry {

// The message of a refused answer: "NAMES RUN TOGETHER" on row 21 with a beep and a short
// pause; for every other refusal "INVALID DATA ENTERED" with a beep, a postal code of the wrong
// country for the state/province also naming the wrong type on row 22, and a name that would
// read as a deleted entry saying so there.
void showRefusal(shell::Program& p, record::Refusal refusal);

void showInvalidData(shell::Program& p);

// The change-mode warning on row 21 when the state/province and the postal code of the
// record belong to different countries; otherwise row 21 is cleared.
void warnStatePostalConflict(shell::Program& p, std::string_view postalCode,
                             std::string_view state);

}  // namespace pelidor::entry
