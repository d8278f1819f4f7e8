// The form each checked field takes, in the words the screen shows when an answer is refused
// and when help is asked for a field: one text per field, kept beside the rules that decide.
#pragma once

#include <string_view>

namespace pelidor::record {

// The fields whose answers a record rule checks.
enum class FormField { personalName, state, postalCode, telephone, areaCode };

// The form the field takes, e.g. "TELEPHONE: 7 OR 10 DIGITS"; at most 78 characters, in
// capitals, so that it fits one screen row.
std::string_view fieldForm(FormField field);

}  // namespace pelidor::record
