// SPDX-License-Identifier: GPL-3.0-or-later
// Duplicates: the entries of one or more lists that are likely one person or organization at
// one address, found through the matcher of duplicate_matcher.h, shown in groups with the
// reasons in words or as JSON, and on request marked deleted within each list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelidor::tools {

// How `pelidor duplicates` is called, for its --help and `pelidor --help`.
inline constexpr std::string_view kDuplicatesUsage =
    "pelidor duplicates [--household] [--json] [--delete] FILE.PLD [FILE.PLD ...]";
// `pelidor duplicates`: 0 done (whether or not duplicates were found), 1 a list could not be
// read or changed, 2 bad usage.
int duplicatesCommand(const std::vector<std::string>& args);

}  // namespace pelidor::tools
