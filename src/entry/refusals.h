// SPDX-License-Identifier: GPL-3.0-or-later
// What the entry form shows when a record rule refuses an answer, and the change-mode warning
// of a state/province and postal code of different countries.
#pragma once

#include <string_view>

#include "record/field_forms.h"
#include "record/verdict.h"
#include "shell/program.h"

namespace pelidor::entry {

// The message of a refused answer: "NAMES RUN TOGETHER" on row 21 with a beep and a short
// pause; for every other refusal "INVALID DATA ENTERED" with a beep, and on row 22 below it
// the form `field` takes, or for a postal code of the wrong country for the state/province
// the wrong type, or for a name that would read as a deleted entry a line saying so. The form
// clears both rows when the field is answered again.
void showRefusal(shell::Program& p, record::Refusal refusal, record::FormField field);

void showInvalidData(shell::Program& p);

// The change-mode warning on row 21 when the state/province and the postal code of the
// record belong to different countries; otherwise row 21 is cleared.
void warnStatePostalConflict(shell::Program& p, std::string_view postalCode,
                             std::string_view state);

}  // namespace pelidor::entry
