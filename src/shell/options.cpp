// Command-line options.
#include "shell/options.h"

#include "shell/texts.h"

namespace pelidor::shell {
namespace {

bool parseNumber(const std::string& text, int low, int high, int& out) {
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return false;
  out = value;
  return true;
}

std::string driveOption(const std::string& value, Settings& settings) {
  auto eq = value.find('=');
  if (eq != 1 || value.size() < 3) return "--drive takes X=FOLDER, for example --drive B=~/lists";
  char letter = value[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  if (letter < 'A' || letter > 'J') return "--drive letters are A to J, not " + value.substr(0, 1);
  settings.drives.folders[static_cast<std::size_t>(letter - 'A')] = value.substr(2);
  return {};
}

}  // namespace

std::string parseOptions(const std::vector<std::string>& args, Settings& settings) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool hasValue = false;
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasValue = true;
    }
    auto takeValue = [&]() -> bool {
      if (hasValue) return true;
      if (i + 1 >= args.size()) return false;
      value = args[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      settings.help = true;
    } else if (arg == "--version") {
      settings.version = true;
    } else if (arg == "--monochrome") {
      settings.monochrome = true;
    } else if (arg == "--drive") {
      if (!takeValue()) return "--drive needs X=FOLDER";
      if (std::string error = driveOption(value, settings); !error.empty()) return error;
    } else if (arg == "--printer") {
      if (!takeValue() || value.empty()) return "--printer needs a destination";
      settings.printer = value;
    } else if (arg == "--machine") {
      if (!takeValue()) return "--machine needs compatible, ibm or ti";
      if (value == "compatible") {
        settings.machine = platform::MachineKind::compatible;
      } else if (value == "ibm") {
        settings.machine = platform::MachineKind::ibm;
      } else if (value == "ti") {
        settings.machine = platform::MachineKind::ti;
      } else {
        return "--machine takes compatible, ibm or ti, not " + value;
      }
    } else if (arg == "--model") {
      if (!takeValue() || !parseNumber(value, 0, 255, settings.model)) {
        return "--model takes a number from 0 to 255";
      }
    } else {
      return "unknown option " + args[i] + " (try --help)";
    }
  }
  return {};
}

std::string usageText() {
  return "Usage: pelidor [OPTION]...\n"
         "A mail/phone list manager for the terminal.\n"
         "\n"
         "  --drive X=FOLDER   use FOLDER as drive X (A to J); drive A is the current\n"
         "                     folder unless given, B to J are not mapped; repeatable\n"
         "  --printer DEST     where printouts go: a file or device path, or |COMMAND\n"
         "                     to pipe each print run to COMMAND\n"
         "  --machine KIND     compatible (default), ibm or ti\n"
         "  --model N          the IBM model byte, 0 to 255 (default 255)\n"
         "  --monochrome       use the monochrome colour set\n"
         "  --help             show this help and exit\n"
         "  --version          show the version and exit\n";
}

std::string versionText() {
  return std::string(programTitle) + "\n";
}

}  // namespace pelidor::shell
