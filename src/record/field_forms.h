// SPDX-License-Identifier: GPL-3.0-or-later
// The form each checked field takes, in the words the screen shows when an answer is refused
// and when help is asked for a field: one text per field, kept beside the rules that decide.
#pragma once

#include <string_view>

namespace pelidor::record {

// The typed widths of the fields that take a code as it is written: 12345-6789, and
// +1 (212) 555-7890; the default area code as (212).
inline constexpr int kPostalCodeWidth = 10;
inline constexpr int kTelephoneWidth = 17;
inline constexpr int kAreaCodeWidth = 5;

// The fields whose answers a record rule checks.
enum class FormField { personalName, state, postalCode, telephone, areaCode };

// The form the field takes, e.g. "TELEPHONE: 7 OR 10 DIGITS"; at most 78 characters, in
// capitals, so that it fits one screen row.
std::string_view fieldForm(FormField field);

}  // namespace pelidor::record
