// SPDX-License-Identifier: GPL-3.0-or-later
// Outside data (a file name, a cell of a CSV file) shown safely in a message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelidor::shell {

// Outside data made safe to quote in a message: valid UTF-8 characters other than control
// characters are shown as they are; a control character, each byte that is not part of valid
// UTF-8, and a backslash are written as escapes (\x1b, \\). A text longer than `most`
// characters once escaped is cut after `most` and ends in "…".
std::string shownSafely(std::string_view text, std::size_t most = 60);

}  // namespace pelidor::shell
