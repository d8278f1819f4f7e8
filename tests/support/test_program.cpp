// SPDX-License-Identifier: GPL-3.0-or-later
// The headless test program.
#include "support/test_program.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "commands.h"
#include "platform/cp437.h"
#include "shell/main_menu.h"
#include "shell/startup.h"
#include "support/forwarding_terminal.h"

namespace pelidor::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pelidor-test-XXXXXX").string();
  // mkdtemp writes the folder's real name over the X's in this buffer, so path_ can only be taken
  // from it afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

// The error code overload reports a failed removal in `ec`, which is ignored, where the other one
// would throw out of a destructor and end the test run.
TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// Binary mode keeps line ends and control bytes as they are on disk. A file that cannot be opened
// reads as an empty string, the same as an empty file.
std::string readFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeFileBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The exit status is dropped, and a pipe that cannot be opened gives an empty string, so a caller
// can judge a command only by its output.
std::string runTool(const std::string& command) {
  std::string output;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  pclose(pipe);
  return output;
}

std::vector<std::string> fileNamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no fixed order; sorting lets a test compare the whole list.
  std::sort(names.begin(), names.end());
  return names;
}

platform::Condition openListFile(const platform::Drives& drives, const std::string& path,
                                 const std::string& today, datafile::ListFile& file) {
  file.path = path;
  // A condition that tests true is a failure and goes straight back to the caller, with file.path
  // set but the header not loaded.
  if (platform::Condition c = platform::openRandom(drives, path, file.file)) return c;
  return datafile::loadHeader(file, today);
}

// program_ is constructed on platform_ before this body fills it in, which works because platform_
// is declared ahead of program_ in the class; keep that order.
TestProgram::TestProgram(bool commands) : program_(platform_) {
  auto clock = std::make_unique<platform::FixedClock>();
  // The plain pointers are taken before each std::move, which leaves the local unique_ptr null.
  // The object itself stays where it is, so they remain good while platform_ owns it.
  clock_ = clock.get();
  auto terminal = std::make_unique<platform::HeadlessTerminal>(clock_);
  terminal_ = terminal.get();
  platform_.clock = std::move(clock);
  platform_.terminal = std::move(terminal);
  platform_.drives = platform::Drives{};
  // Index 0 is drive A, matching the `letter - 'A'` of mapDrive.
  platform_.drives.folders[0] = driveA_.path().string();
  platform_.firmware = platform::makeFirmware(platform::MachineKind::compatible, 255, false);
  auto printer = std::make_unique<platform::MemoryPrinter>();
  printer_ = printer.get();
  platform_.printer = std::move(printer);
  program_.rule = shell::Rule::errorTrap;
  if (commands) installCommands(program_);
}

TestProgram& TestProgram::type(std::string_view keys) {
  terminal_->type(keys);
  return *this;
}

TestProgram& TestProgram::key(const std::string& key) {
  terminal_->key(key);
  return *this;
}

TestProgram& TestProgram::keys(std::string_view script) {
  for (std::size_t i = 0; i < script.size(); ++i) {
    // A code 0 takes the next byte with it: "A", 0, "K", "B" goes out as three keys, "A", the pair
    // 0 and "K", then "B". A code 0 at the very end has no partner and is sent as a key of one
    // byte.
    bool special = script[i] == '\0' && i + 1 < script.size();
    terminal_->key(std::string(script.substr(i, special ? 2 : 1)));
    if (special) ++i;
  }
  return *this;
}

TestProgram& TestProgram::pause(int ms) {
  terminal_->pause(ms);
  return *this;
}

namespace {

// A terminal that runs an action when it hands out a given key.
class KeyHookTerminal final : public ForwardingTerminal {
 public:
  KeyHookTerminal(std::unique_ptr<platform::Terminal> inner, std::string trigger,
                  std::function<void()> action)
      : ForwardingTerminal(std::move(inner)),
        trigger_(std::move(trigger)),
        action_(std::move(action)) {}
  platform::KeyRead readKey(int waitMs) override {
    // The inner terminal is asked first, so the action runs once the key is known but before the
    // program receives it.
    platform::KeyRead read = inner().readKey(waitMs);
    if (action_ && read.kind == platform::KeyRead::Kind::key && read.key == trigger_) {
      // The action is moved out and the member cleared before the call, so it fires once even if
      // it leads to another readKey. A moved-from std::function is not guaranteed to be empty,
      // hence the explicit nullptr.
      auto action = std::move(action_);
      action_ = nullptr;
      action();
    }
    return read;
  }

 private:
  std::string trigger_;
  std::function<void()> action_;
};

// A terminal that runs an action on every key it hands out, before the program takes it.
class EveryKeyTerminal final : public ForwardingTerminal {
 public:
  EveryKeyTerminal(std::unique_ptr<platform::Terminal> inner,
                   std::function<void(const std::string&)> action)
      : ForwardingTerminal(std::move(inner)), action_(std::move(action)) {}
  platform::KeyRead readKey(int waitMs) override {
    platform::KeyRead read = inner().readKey(waitMs);
    // Reads of another kind pass through without the action, which must hold a callable, since it
    // is called untested.
    if (read.kind == platform::KeyRead::Kind::key) action_(read.key);
    return read;
  }

 private:
  std::function<void(const std::string&)> action_;
};

}  // namespace

void TestProgram::onEveryKey(std::function<void(const std::string& key)> action) {
  auto& terminal = platform_.terminal;
  terminal = std::make_unique<EveryKeyTerminal>(std::move(terminal), std::move(action));
}

// Wraps whatever terminal is in place, so hooks nest, and those set earlier run first when several
// match one key. terminal_ still points to the headless terminal at the core, so keys can be typed
// after a hook is set.
void TestProgram::onKey(std::string trigger, std::function<void()> action) {
  auto& terminal = platform_.terminal;
  terminal =
      std::make_unique<KeyHookTerminal>(std::move(terminal), std::move(trigger), std::move(action));
}

// Only ProgramEnd is caught; other exceptions reach the test. When `body` simply returns, lastEnd
// keeps its former value.
int TestProgram::run(const std::function<void(shell::Program&)>& body) {
  try {
    body(program_);
  } catch (shell::ProgramEnd& end) {
    lastEnd = end;
    return end.status;
  }
  return -1;
}

int TestProgram::runAll() {
  return run([](shell::Program& p) { shell::startUp(p); });
}

int TestProgram::runMenu() {
  return run([](shell::Program& p) { shell::mainMenu(p); });
}

void TestProgram::usePrinter(std::unique_ptr<platform::PrinterPort> port) {
  platform_.printer = std::move(port);
  // The assignment above destroyed the printer that was there, so the pointer is cleared;
  // printer() must not be called from here on.
  printer_ = nullptr;
}

// Takes a capital letter: 'C' gives index 2. The index is not checked against the size of the
// table.
void TestProgram::mapDrive(char letter, const std::filesystem::path& folder) {
  platform_.drives.folders[static_cast<std::size_t>(letter - 'A')] = folder.string();
}

std::string TestProgram::text(int row, int column, int length) const {
  return platform::rowText(platform_.console, row, column, length);
}

::testing::AssertionResult TestProgram::shows(int row, int column, std::string_view want) const {
  // One byte of code page 437 fills one screen cell, so the size of `want` is also the number of
  // columns to read; UTF-8 text with accents would read too many.
  std::string got = text(row, column, static_cast<int>(want.size()));
  if (got == want) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "at (" << row << ", " << column << ") the screen shows \"" << platform::cp437ToUtf8(got)
         << "\" instead of \"" << platform::cp437ToUtf8(want) << "\"; row " << row << ": \""
         << rowUtf8(row) << "\"";
}

std::string TestProgram::row(int r) const {
  std::string s = text(r, 1, 80);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string TestProgram::rowUtf8(int r) const {
  // Spaces are trimmed before the conversion. A character may take several bytes afterwards, so
  // byte positions in the result are not screen columns.
  return platform::cp437ToUtf8(row(r));
}

int TestProgram::fg(int row, int column) const {
  return platform::cellAt(platform_.console, row, column).fg;
}

int TestProgram::bg(int row, int column) const {
  return platform::cellAt(platform_.console, row, column).bg;
}

std::string TestProgram::screenDump() const {
  std::string out;
  for (int r = 1; r <= 25; ++r) {
    char label[8];
    // The width of two keeps the rows aligned: row 7 is labelled " 7|" and row 12 "12|".
    std::snprintf(label, sizeof label, "%2d|", r);
    out += label + rowUtf8(r) + "\n";
  }
  return out;
}

}  // namespace pelidor::testing
