// SPDX-License-Identifier: GPL-3.0-or-later
// The window closed while a record command runs: on a list just selected as new (the headless
// terminal reports the hangup once its keys have run out), the program leaves no empty file
// behind that would be no list, and ADD RECORDS leaves a list of its own; in the middle of a
// sort, the list stays as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/terminal.h"
#include "robustness/list_checks.h"
#include "support/forwarding_terminal.h"
#include "support/pld_fixture.h"
#include "support/test_program.h"

namespace pelidor::robustness {
namespace {

namespace fs = std::filesystem;

TEST(ClosedWindow, ARecordCommandOnANewListLeavesNoEmptyFile) {
  for (const char* option : {"2", "3", "4", "5", "6", "7", "8"}) {
    SCOPED_TRACE(std::string("option ") + option);
    testing::TestProgram t;
    // SELECT FILES for a new list, then the option; the window closes at its first question.
    t.type(std::string("9\rLIST\r\r\r\r") + option + "\r");
    EXPECT_EQ(t.runMenu(), 129);
    EXPECT_FALSE(fs::exists(t.driveA() / "LIST.PLD")) << t.screenDump();
  }
  testing::TestProgram t;
  t.type("9\rLIST\r\r\r\r1\r");
  EXPECT_EQ(t.runMenu(), 129);
  std::string bytes = testing::readFileBytes(t.driveA() / "LIST.PLD");
  EXPECT_EQ(listProblems(bytes), "");
  EXPECT_EQ(countOf(bytes), 1);
}

// Reports the hangup at the first look at the keyboard that finds no key, as the real terminal
// does once the window is gone: the sort looks between its comparisons.
class GoneWhenIdle final : public testing::ForwardingTerminal {
 public:
  using ForwardingTerminal::ForwardingTerminal;
  platform::KeyRead readKey(int waitMs) override {
    platform::KeyRead read = inner().readKey(waitMs);
    if (read.kind == platform::KeyRead::Kind::none) read.kind = platform::KeyRead::Kind::hangup;
    return read;
  }
};

TEST(ClosedWindow, DuringASortTheListStaysAsItWas) {
  std::vector<std::string> entries;
  for (int i = 0; i < 500; ++i) {
    testing::FixtureEntry e;
    e.name = "NAME" + std::to_string(i * 7919 % 10007);
    e.city = i % 2 ? "BOSTON" : "AUSTIN";
    entries.push_back(testing::entryBytes(e));
  }
  testing::FixtureHeader h;
  h.description = "CLIENTS";
  std::string list = testing::pldFile(h, entries);
  testing::TestProgram t;
  testing::writeFileBytes(t.driveA() / "LIST.PLD", list);
  auto& slot = t.program().platform.terminal;
  slot = std::make_unique<GoneWhenIdle>(std::move(slot));
  // SELECT FILES, then the sort by city; the keys end as the sort begins.
  t.type("9\rLIST\r\r\r\r4\r4\r\r");
  EXPECT_EQ(t.runMenu(), 129);
  EXPECT_TRUE(t.shows(18, 30, "SORTING 500 RECORDS")) << t.screenDump();
  EXPECT_FALSE(t.shows(18, 25, "TOTAL RECORDS SORTED:"));
  Folder now = snapshot(t.driveA().path());
  EXPECT_TRUE(now.files["LIST.PLD"] == list);
  EXPECT_EQ(now.hidden, std::vector<std::string>{});
}

}  // namespace
}  // namespace pelidor::robustness
