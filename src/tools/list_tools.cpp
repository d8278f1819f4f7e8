// SPDX-License-Identifier: GPL-3.0-or-later
// Dispatch of the command-line list tools.
#include "tools/list_tools.h"

#include "tools/check_list.h"
#include "tools/duplicates_list.h"
#include "tools/export_list.h"
#include "tools/import_list.h"

namespace pelidor::tools {

bool isListTool(std::string_view word) {
  // These words must match the branches of runListTool, which does not turn down a word it does
  // not know.
  return word == "export" || word == "import" || word == "check" || word == "duplicates";
}

int runListTool(const std::vector<std::string>& args) {
  // args must hold at least the tool's name: with an empty vector, begin() + 1 would be past the
  // end.
  std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "export") return exportCommand(rest);
  if (args[0] == "import") return importCommand(rest);
  if (args[0] == "duplicates") return duplicatesCommand(rest);
  // Whatever is not one of the three names above ends up here, so callers ask isListTool first.
  return checkCommand(rest);
}

std::string listToolsHelp() {
  // The usage lines are the tools' own constants, so a change to one shows here too.
  return "\n"
         "Commands that work on a list without the full screen:\n"
         "  " +
         std::string(kExportUsage) + "\n" + "  " + std::string(kImportUsage) + "\n" + "  " +
         std::string(kCheckUsage) + "\n" + "  " + std::string(kDuplicatesUsage) + "\n" +
         "Each takes --help. A list is a path, or a name as the screens write it (A:CLIENTS,\n"
         "B:OLD.PLD) in the folder of its drive: --drive X=FOLDER, else the settings file\n"
         "$XDG_CONFIG_HOME/pelidor/pelidor.conf (~/.config/pelidor/pelidor.conf), else\n"
         "drive A's $XDG_DATA_HOME/pelidor; see pelidor(1).\n";
}

}  // namespace pelidor::tools
