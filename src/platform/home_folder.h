// SPDX-License-Identifier: GPL-3.0-or-later
// Paths as people write them: "~" for the home folder.
#pragma once

#include <string>
#include <string_view>

namespace pelidor::platform {

// `path` with a leading "~" or "~/" standing for `home`; any other path, and every path when
// `home` is empty, as it is.
std::string expandHome(std::string_view path, std::string_view home);

}  // namespace pelidor::platform
