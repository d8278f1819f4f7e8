// SPDX-License-Identifier: GPL-3.0-or-later
// The help pages of every screen and field, shown on F1 where the user stands.
#pragma once

#include "shell/help_topic.h"

namespace pelidor::help {

// The page of `topic`: at most shell::kHelpLines lines of at most 78 characters.
shell::HelpPage helpPage(shell::HelpTopic topic);

}  // namespace pelidor::help
