// SPDX-License-Identifier: GPL-3.0-or-later
// Common English given names and the nicknames people use for them (Bob and Robert, Liz and
// Elizabeth, Bill and William …), so that two entries of one person agree on the first name
// however each was written.
#pragma once

#include <string_view>
#include <vector>

namespace pelidor::record {

// The formal names that `name` may stand for: the name itself, and each formal name of which
// it is a nickname (CHRIS gives CHRIS, CHRISTOPHER, CHRISTINE, CHRISTINA). `name` is in plain
// capitals (record::plainCapitals).
std::vector<std::string_view> formalNames(std::string_view name);

// Whether two given names in plain capitals can be one person's: equal, one a nickname of
// the other, or both nicknames of one name (BOB and ROB).
bool givenNamesAgree(std::string_view a, std::string_view b);

}  // namespace pelidor::record
