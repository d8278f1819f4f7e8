// SPDX-License-Identifier: GPL-3.0-or-later
// The list tools' argument reader and messages.
#include "tools/tool_args.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp437.h"
#include "shell/options.h"
#include "shell/text.h"

namespace pelidor::tools {

// Sorts a tool's arguments in one pass from left to right, and builds the quoted texts and
// messages the tools show. A bad option ends the pass at once with error set, and what was read
// before it stays in the result, so error has to be looked at before the rest.
ToolArgs parseToolArgs(const std::vector<std::string>& args,
                       const std::vector<std::string>& valueOptions,
                       const std::map<std::string, std::string>& shortNames,
                       const std::vector<std::string>& flagOptions) {
  ToolArgs out;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    // A lone "-" and an empty argument count as file names, as does everything after "--".
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      out.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      out.help = true;
      continue;
    }
    // From here on the long name is used, so a short and a long form of one option count as the
    // same option given twice.
    if (auto s = shortNames.find(arg); s != shortNames.end()) arg = s->second;
    if (std::find(flagOptions.begin(), flagOptions.end(), arg) != flagOptions.end()) {
      out.flags.insert(arg);
      continue;
    }
    std::string value;
    bool hasValue = shell::splitLongOption(arg, value);
    bool takesValue = arg == "--drive";
    for (const std::string& name : valueOptions) takesValue = takesValue || name == arg;
    if (!takesValue) {
      out.error = "unknown option " + shell::shownSafely(args[i]);
      return out;
    }
    if (!hasValue) {
      if (i + 1 >= args.size()) {
        out.error = arg + " needs a value";
        return out;
      }
      // The next argument is the value even when it begins with a dash.
      value = args[++i];
    }
    if (arg == "--drive") {
      out.drives.push_back(value);
      continue;
    }
    // --drive has already been dealt with above, so it alone may be repeated.
    if (out.options.count(arg) != 0) {
      out.error = arg + " is given twice";
      return out;
    }
    out.options[arg] = value;
  }
  return out;
}

std::string inQuotes(std::string_view cp437) {
  return inQuotesUtf8(platform::cp437ToUtf8(cp437));
}

std::string inQuotesUtf8(std::string_view utf8) {
  return "\"" + shell::shownSafely(utf8) + "\"";
}

std::string plural(long n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

void toolMessage(std::string_view tool, std::string_view message) {
  // A string_view need not end in a zero byte, so its length goes along.
  std::fprintf(stderr, "pelidor %.*s: %.*s\n", static_cast<int>(tool.size()), tool.data(),
               static_cast<int>(message.size()), message.data());
}

int usageError(std::string_view tool, std::string_view message) {
  toolMessage(tool, std::string(message) + " (try pelidor " + std::string(tool) + " --help)");
  return 2;
}

}  // namespace pelidor::tools
