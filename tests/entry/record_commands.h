// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the tests of ADD, CHANGE and DELETE RECORDS: running a record command on a file
// of drive A the way the main menu does, and a terminal that stops the program dead after a
// given number of keys, as a power cut or a killed process would.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "datafile/list_file.h"
#include "platform/terminal.h"
#include "support/forwarding_terminal.h"
#include "support/test_program.h"

namespace pelidor::entry {

inline const char* const kListName = "A:LIST.PLD";

// Runs `command` on A:LIST.PLD as option 1-8 of the main menu would. Returns the status.
inline int runCommand(testing::TestProgram& t, shell::Command command,
                      std::string description = std::string(55, '\0')) {
  return t.run([&](shell::Program& p) {
    p.selectedFile = kListName;
    p.description = description;
    datafile::withSelectedFile(p, command);
  });
}

inline std::filesystem::path listPath(const testing::TestProgram& t) {
  return t.driveA() / "LIST.PLD";
}

struct PowerCut : std::runtime_error {
  PowerCut() : std::runtime_error("power cut") {}
};

// Hands out keys from the test program's script until `keys` were delivered, then throws
// PowerCut from the next read: no code of the program's own way out runs.
class CuttingTerminal final : public testing::ForwardingTerminal {
 public:
  CuttingTerminal(std::unique_ptr<platform::Terminal> inner, int keys)
      : ForwardingTerminal(std::move(inner)), left_(keys) {}
  platform::KeyRead readKey(int waitMs) override {
    if (left_ == 0) throw PowerCut();
    platform::KeyRead read = inner().readKey(waitMs);
    if (read.kind == platform::KeyRead::Kind::key) --left_;
    return read;
  }

 private:
  int left_;
};

// Puts a CuttingTerminal in front of the test program's terminal.
inline void cutAfter(testing::TestProgram& t, int keys) {
  auto& slot = t.program().platform.terminal;
  slot = std::make_unique<CuttingTerminal>(std::move(slot), keys);
}

}  // namespace pelidor::entry
