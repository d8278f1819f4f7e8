// SPDX-License-Identifier: GPL-3.0-or-later
// pelidor: the program's entry point. Runs a list tool (export, import, check) when one is
// named; otherwise reads the settings file and the options, takes over the terminal, runs the
// program and puts the terminal back on every way out.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "commands.h"
#include "datafile/output_target.h"
#include "platform/curses_terminal.h"
#include "platform/printer_destination.h"
#include "shell/options.h"
#include "shell/settings_file.h"
#include "shell/startup.h"
#include "tools/list_tools.h"

using namespace pelidor;

int main(int argc, char** argv) try {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The list tools run without the terminal and without the settings file.
  if (!args.empty() && tools::isListTool(args[0])) return tools::runListTool(args);

  // The command line alone first, so that --help and --version work whatever the file holds.
  shell::Settings commandLine;
  if (std::string error = shell::parseOptions(args, commandLine); !error.empty()) {
    std::fprintf(stderr, "pelidor: %s\n", error.c_str());
    return 2;
  }
  if (commandLine.help) {
    std::fputs((shell::usageText() + tools::listToolsHelp()).c_str(), stdout);
    return 0;
  }
  if (commandLine.version) {
    std::fputs(shell::versionText().c_str(), stdout);
    return 0;
  }
  // The settings file, then the options over it.
  shell::Settings settings;
  const char* home = std::getenv("HOME");
  settings.home = home ? home : "";
  std::filesystem::path settingsPath =
      shell::settingsFilePath(std::getenv("XDG_CONFIG_HOME"), home);
  if (!settingsPath.empty()) {
    if (std::string error = shell::readSettingsFile(settingsPath, home ? home : "", settings);
        !error.empty()) {
      std::fprintf(stderr, "pelidor: %s\n", error.c_str());
      return 2;
    }
  }
  shell::parseOptions(args, settings);
  if (std::string error = shell::settleDriveA(settings.drives, std::getenv("XDG_DATA_HOME"), home);
      !error.empty()) {
    std::fprintf(stderr, "pelidor: %s\n", error.c_str());
    return 1;
  }

  std::string error;
  std::unique_ptr<platform::CursesTerminal> terminal = platform::CursesTerminal::open(error);
  if (!terminal) {
    std::fprintf(stderr, "pelidor: %s\n", error.c_str());
    return 1;
  }
  platform::installSignalHandlers();

  platform::Platform platform;
  bool monochrome = settings.monochrome || !terminal->hasColours();
  platform.terminal = std::move(terminal);
  platform.clock = std::make_unique<platform::SystemClock>();
  platform.drives = settings.drives;
  platform.firmware = platform::makeFirmware(settings.machine, settings.model, monochrome);
  platform.printer = platform::makePrinterPort(settings.printer, settings.printerTimeoutMs,
                                               settings.printerOffset);
  platform.printer->setOutputCheck(datafile::listAtOutput);  // never a printout over a list

  shell::Program program(platform);
  installCommands(program);
  shell::ProgramEnd end = shell::runProgram(program);

  platform.terminal.reset();
  platform::restoreTerminal();
  if (!end.report.empty()) std::fprintf(stderr, "%s\n", end.report.c_str());
  if (int sig = platform::stopSignal(); sig != 0) return 128 + sig;
  return end.status;
} catch (const std::exception& e) {
  // Anything else that goes wrong, running out of memory say, ends the program like any other
  // unexpected failure: the terminal put back, a report, status 1.
  platform::restoreTerminal();
  std::fprintf(stderr, "pelidor: unexpected failure: %s\n", e.what());
  return 1;
}
