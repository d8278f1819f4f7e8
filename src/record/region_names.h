// SPDX-License-Identifier: GPL-3.0-or-later
// The full names of the states, territories and provinces, as people write them in an address,
// with the code a list stores: the United States (the fifty states, the District of Columbia,
// the territories and freely associated states, the armed forces' mail regions) and Canada
// (its provinces and territories in English and in French, with today's codes).
#pragma once

#include <optional>
#include <string_view>

namespace pelidor::record {

// The code of a region named in full, in any case, with or without accents, with any spacing,
// hyphens, periods and "and"/"&"/"et" written either way ("Québec", "QUEBEC", "New York",
// "Newfoundland & Labrador", "Île-du-Prince-Édouard", "District of Columbia", "Washington DC");
// nothing when the text names no region. The text is stored text: code page 437 bytes.
std::optional<std::string_view> regionCode(std::string_view name);

}  // namespace pelidor::record
