// pelidor: the program's entry point. Reads the options, takes over the terminal, runs the
// program and puts the terminal back on every way out.
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "platform/curses_terminal.h"
#include "shell/options.h"
#include "shell/startup.h"

using namespace pelidor;

int main(int argc, char** argv) {
  shell::Settings settings;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (std::string error = shell::parseOptions(args, settings); !error.empty()) {
    std::fprintf(stderr, "pelidor: %s\n", error.c_str());
    return 2;
  }
  if (settings.help) {
    std::fputs(shell::usageText().c_str(), stdout);
    return 0;
  }
  if (settings.version) {
    std::fputs(shell::versionText().c_str(), stdout);
    return 0;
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
  platform.printer = platform::makePrinterPort(settings.printer, settings.printerTimeoutMs);

  shell::Program program(platform);
  installCommands(program);
  shell::ProgramEnd end = shell::runProgram(program);

  platform.terminal.reset();
  platform::restoreTerminal();
  if (!end.report.empty()) std::fprintf(stderr, "%s\n", end.report.c_str());
  if (int sig = platform::stopSignal(); sig != 0) return 128 + sig;
  return end.status;
}
