// SPDX-License-Identifier: GPL-3.0-or-later
// Command-line options.
#include "shell/options.h"

#include "platform/home_folder.h"
#include "platform/pdf_printer.h"
#include "platform/printer_destination.h"

#include "record/text.h"
#include "shell/text.h"
#include "shell/texts.h"

namespace pelidor::shell {
namespace {

// Reads plain decimal digits only, so a sign, a space or a point fails, as does empty text. `out`
// is written only on success, which lets a caller pass a setting directly and keep its old value
// when the text is refused.
bool parseNumber(const std::string& text, int low, int high, int& out) {
  // Five digits at most keep `value` no higher than 99999, so the sum below can't overflow an int.
  // Leading zeros count too: "000255" is refused.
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

// Seconds with up to three decimals, more than 0 and at most an hour, as milliseconds.
bool parseSeconds(const std::string& text, int& ms) {
  auto dot = text.find('.');
  std::string whole = text.substr(0, dot);
  std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
  // ".5" is accepted as 0.5. Empty text also becomes "0" here and is refused by the final check
  // for a value above 0.
  if (whole.empty()) whole = "0";
  // A fourth decimal is refused rather than rounded, and a point needs at least one digit after
  // it, so "5." fails.
  if (fraction.size() > 3 || (dot != std::string::npos && fraction.empty())) return false;
  int seconds = 0;
  int thousandths = 0;
  if (!parseNumber(whole, 0, 3600, seconds)) return false;
  if (!fraction.empty()) {
    // Zeros are added on the right to make thousandths: "5" becomes "500" and "05" becomes "050",
    // which is 50 ms.
    fraction.resize(3, '0');
    if (!parseNumber(fraction, 0, 999, thousandths)) return false;
  }
  int value = seconds * 1000 + thousandths;
  // The total is checked again because each half can pass alone: "3600.5" makes 3600500 and is
  // refused, and so is "0.000".
  if (value <= 0 || value > 3'600'000) return false;
  ms = value;
  return true;
}

std::string driveOption(const std::string& value, Settings& settings) {
  auto eq = value.find('=');
  // The first "=" must be the second character, which limits the drive to one letter and also
  // catches a missing "=". A size below 3 means an empty folder, as in "B=".
  if (eq != 1 || value.size() < 3) return "--drive takes X=FOLDER, for example --drive B=~/lists";
  char letter = record::upcase(value[0]);
  if (letter < 'A' || letter > 'J')
    return "--drive letters are A to J, not " + shownSafely(value.substr(0, 1));
  // Drive A is index 0, so "b=~/lists" fills index 1 with the text after "b=". Naming a drive
  // again replaces its folder.
  settings.drives.folders[static_cast<std::size_t>(letter - 'A')] =
      platform::expandHome(value.substr(2), settings.home);
  return {};
}

}  // namespace

// Splits at the first "=" only, so "--drive=B=~/lists" leaves "--drive" and the value "B=~/lists".
// The value is copied out before `arg` is cut short.
bool splitLongOption(std::string& arg, std::string& value) {
  auto eq = arg.find('=');
  if (arg.rfind("--", 0) != 0 || eq == std::string::npos) return false;
  value = arg.substr(eq + 1);
  arg.resize(eq);
  return true;
}

namespace {

// The options' reading; `unknown` is set for an argument that is no option at all.
std::string readInto(const std::vector<std::string>& args, Settings& settings, bool& unknown) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool hasValue = shell::splitLongOption(arg, value);
    // The value is the part after "=" or else the whole next argument, whatever it looks like.
    // Advancing `i` uses that argument up, so the loop doesn't read it as an option.
    auto takeValue = [&]() -> bool {
      if (hasValue) return true;
      if (i + 1 >= args.size()) return false;
      value = args[++i];
      return true;
    };
    // The bare word "help" counts only as the first argument; later it falls through to the
    // unknown branch.
    if (arg == "--help" || arg == "-h" || (arg == "help" && i == 0)) {
      settings.help = true;
    } else if (arg == "--version") {
      settings.version = true;
    } else if (arg == "--monochrome") {
      settings.monochrome = true;
    } else if (arg == "--drive") {
      if (!takeValue()) return "--drive needs X=FOLDER";
      if (std::string error = driveOption(value, settings); !error.empty()) return error;
    } else if (arg == "--printer") {
      // "--printer=" does supply a value, but an empty one, so emptiness needs its own test.
      if (!takeValue() || value.empty()) return "--printer needs a destination";
      if (value == "|") return "--printer |COMMAND needs a command after the |";
      if (value == "pdf:") return "--printer pdf:PATH needs a file or folder after pdf:";
      if (value == "pdf:|") return "--printer pdf:|COMMAND needs a command after the |";
      settings.printer = platform::expandDestinationHome(value, settings.home);
    } else if (arg == "--printer-offset") {
      // Parsed into a local object first, so the offset in `settings` changes only when the whole
      // value is good.
      platform::PdfSettings pdf;
      if (!takeValue() || !platform::parsePdfOffset(value, pdf)) {
        return "--printer-offset takes X,Y in inches, each from -1 to 1 (for example 0.1,-0.05)";
      }
      settings.printerOffset = {pdf.offsetX, pdf.offsetY};
    } else if (arg == "--printer-timeout") {
      if (!takeValue() || !parseSeconds(value, settings.printerTimeoutMs)) {
        return "--printer-timeout takes seconds, more than 0 and at most 3600";
      }
    } else if (arg == "--machine") {
      if (!takeValue()) return "--machine needs compatible, ibm or ti";
      if (value == "compatible") {
        settings.machine = platform::MachineKind::compatible;
      } else if (value == "ibm") {
        settings.machine = platform::MachineKind::ibm;
      } else if (value == "ti") {
        settings.machine = platform::MachineKind::ti;
      } else {
        return "--machine takes compatible, ibm or ti, not " + shownSafely(value);
      }
    } else if (arg == "--model") {
      if (!takeValue() || !parseNumber(value, 0, 255, settings.model)) {
        return "--model takes a number from 0 to 255";
      }
    } else {
      // Set only here: a known option with a bad value returns a message but leaves `unknown`
      // false. The message quotes `args[i]` because `arg` may have lost its "=value" part.
      unknown = true;
      return "unknown command or option " + shownSafely(args[i]) + " (pelidor --help lists them)";
    }
  }
  return {};
}

}  // namespace

OptionsOutcome readOptions(const std::vector<std::string>& args, Settings& settings) {
  OptionsOutcome outcome;
  // `unknown` is filled in by reference during the same call that returns the message.
  outcome.message = readInto(args, settings, outcome.unknown);
  return outcome;
}

std::string parseOptions(const std::vector<std::string>& args, Settings& settings) {
  return readOptions(args, settings).message;
}

// Ranges and defaults are written out by hand here, so a change to the limits in readInto or the
// defaults in Settings must be repeated in this text.
std::string usageText() {
  return "Usage: pelidor [OPTION]...\n"
         "A mail/phone list manager for the terminal.\n"
         "\n"
         "  --drive X=FOLDER   use FOLDER as drive X (A to J); repeatable. Unless given,\n"
         "                     drive A is $XDG_DATA_HOME/pelidor (~/.local/share/pelidor),\n"
         "                     made when missing, and B to J are not mapped; --drive A=.\n"
         "                     is the current folder\n"
         "  --printer DEST     where printouts go: a file or device path, or |COMMAND\n"
         "                     to pipe each print run to COMMAND, or pdf:PATH to draw\n"
         "                     each run into a PDF (PATH a file, or a folder for one\n"
         "                     file per run; default: the file PELIDOR.PRN in the\n"
         "                     current folder)\n"
         "  --printer-offset X,Y\n"
         "                     move PDF pages X inches right and Y inches down, for a\n"
         "                     printer that places pages a little differently\n"
         "  --printer-timeout SECONDS\n"
         "                     how long a printer device or command may take no data\n"
         "                     before it counts as off-line (default 20)\n"
         "  --machine KIND     compatible (default), ibm or ti\n"
         "  --model N          the IBM model byte, 0 to 255 (default 255)\n"
         "  --monochrome       use the monochrome colour set\n"
         "  --help             show this help and exit\n"
         "  --version          show the version and exit\n";
}

std::string versionText() {
  return std::string(programTitle) +
         "\n"
         "License GPL-3.0-or-later: GNU General Public License, version 3 or any later version\n"
         "<https://www.gnu.org/licenses/gpl-3.0.html>, in the file LICENSE.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace pelidor::shell
