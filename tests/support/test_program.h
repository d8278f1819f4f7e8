// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh program on the headless platform for screen tests: scripted keys, a fixed clock and
// drive A in a temporary folder. Keys are typed as their key texts: "\r" is Enter, "\x1b" Esc,
// "\b" Backspace; special keys come from platform/keys.h.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "datafile/list_file.h"
#include "platform/headless.h"
#include "platform/memory_printer.h"
#include "platform/platform.h"
#include "shell/program.h"

namespace pelidor::testing {

// A temporary folder, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string readFileBytes(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path, std::string_view bytes);
// The names of the files in a folder, sorted.
std::vector<std::string> fileNamesIn(const std::filesystem::path& folder);
// What a shell command writes to its standard output (its error output dropped).
std::string runTool(const std::string& command);

// Opens a list without locking it (creating it empty when missing) and loads its header.
platform::Condition openListFile(const platform::Drives& drives, const std::string& path,
                                 const std::string& today, datafile::ListFile& file);

class TestProgram {
 public:
  // `commands`: install the real dispatch table of the program.
  explicit TestProgram(bool commands = true);

  TestProgram& type(std::string_view keys);
  TestProgram& key(const std::string& key);
  // Types a script of keys in which code 0 and the byte after it make one special key, as
  // platform::keys::special gives them: "AB" + kLeft + "C".
  TestProgram& keys(std::string_view script);
  TestProgram& pause(int ms);
  // Runs `action` once, when the key script first hands out the key `trigger`: what the user
  // does while the program waits for that key (takes the write protection off, puts a disk
  // back, lets another program go). Several hooks may be set.
  void onKey(std::string trigger, std::function<void()> action);
  // Runs `action` on every key the script hands out, with the key, while the program waits
  // for it: the screen as the user sees it when pressing that key.
  void onEveryKey(std::function<void(const std::string& key)> action);

  // Runs `body` until it returns or the program ends (an exhausted key script ends it like a
  // closed terminal). Returns the exit status, or -1 when `body` returned.
  int run(const std::function<void(shell::Program&)>& body);
  // Runs the whole program from start-up (the first key ends the title screen).
  int runAll();
  // Runs the main menu (no title screen).
  int runMenu();

  // The screen: text of `length` characters from (row, column), trailing spaces included.
  std::string text(int row, int column, int length) const;
  // Whether the screen shows `text` (code page 437) from (row, column); on failure the message
  // gives what stands there instead.
  ::testing::AssertionResult shows(int row, int column, std::string_view text) const;
  // A whole row with its trailing spaces removed.
  std::string row(int row) const;
  // The row converted to UTF-8, for readable failure messages.
  std::string rowUtf8(int row) const;
  int fg(int row, int column) const;
  int bg(int row, int column) const;
  std::string screenDump() const;

  shell::Program& program() { return program_; }
  platform::HeadlessTerminal& terminal() { return *terminal_; }
  platform::FixedClock& clock() { return *clock_; }
  // The in-memory printer the program prints on (see usePrinter to print elsewhere).
  platform::MemoryPrinter& printer() { return *printer_; }
  // Prints on `port` instead of the in-memory printer.
  void usePrinter(std::unique_ptr<platform::PrinterPort> port);
  const TempDir& driveA() const { return driveA_; }
  // Maps a drive letter to a folder.
  void mapDrive(char letter, const std::filesystem::path& folder);

  shell::ProgramEnd lastEnd;

 private:
  TempDir driveA_;
  platform::Platform platform_;
  platform::FixedClock* clock_ = nullptr;
  platform::HeadlessTerminal* terminal_ = nullptr;
  platform::MemoryPrinter* printer_ = nullptr;
  shell::Program program_;
};

}  // namespace pelidor::testing
