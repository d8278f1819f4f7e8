// The checks of a typed telephone number and of a default area code.
#pragma once

#include <string_view>

#include "record/verdict.h"

namespace pelidor::record {

// A telephone number of 7 digits (a local number) or 10 (with its area code). Spaces count as
// characters, as the form's field lets them be typed; a blank answer is the caller's to keep.
Verdict checkTelephone(std::string_view answer);

// An area code of 3 digits.
Verdict checkAreaCode(std::string_view answer);

}  // namespace pelidor::record
