// SPDX-License-Identifier: GPL-3.0-or-later
// The home folder in paths.
#include "platform/home_folder.h"

namespace pelidor::platform {

std::string expandHome(std::string_view path, std::string_view home) {
  if (home.empty() || path.empty() || path[0] != '~') return std::string(path);
  if (path.size() > 1 && path[1] != '/') return std::string(path);  // ~user is not taken
  std::string out(home);
  if (path.size() > 1 && !out.empty() && out.back() == '/') out.pop_back();
  out += path.substr(1);
  return out;
}

}  // namespace pelidor::platform
