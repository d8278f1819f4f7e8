// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu and its dispatch.
#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "datafile/list_file.h"
#include "datafile/other_program.h"
#include "datafile/select_files.h"
#include "platform/keys.h"
#include "shell/screen.h"
#include "support/pld_fixture.h"
#include "support/test_program.h"

namespace pelidor::shell {
namespace {

using testing::TestProgram;

std::vector<int>* ran = nullptr;

template <int N>
void record(Program&) {
  ran->push_back(N);
}

bool runRecordCommand(Program& p, Command command) {
  command(p);
  return true;
}

// A menu whose commands only note that they ran.
struct MenuTest : ::testing::Test {
  TestProgram t{false};
  std::vector<int> calls;
  void SetUp() override {
    ran = &calls;
    MenuCommands& c = t.program().commands;
    c.records = {nullptr,   record<1>, record<2>, record<3>, record<4>,
                 record<5>, record<6>, record<7>, record<8>};
    c.selectFiles = record<9>;
    c.manageFiles = record<10>;
    c.withSelectedFile = runRecordCommand;
  }
};

TEST_F(MenuTest, Layout) {
  t.runMenu();
  EXPECT_TRUE(t.shows(6, 36, "MAIN MENU"));
  EXPECT_EQ(t.fg(6, 36), 14);
  EXPECT_TRUE(t.shows(8, 28, "1     ADD RECORDS"));
  EXPECT_TRUE(t.shows(15, 28, "8     PRINT MAILING LABELS"));
  EXPECT_TRUE(t.shows(16, 28, "9     SELECT FILES"));
  EXPECT_EQ(t.fg(16, 28), 14);  // highlighted: no file selected
  EXPECT_TRUE(t.shows(17, 27, "10     MANAGE FILES"));
  EXPECT_TRUE(t.shows(18, 27, "11     EXIT PELIDOR"));
  EXPECT_TRUE(t.shows(21, 28, "ENTER OPTION NUMBER: "));
  EXPECT_TRUE(t.shows(21, 49, "__"));
  EXPECT_EQ(t.fg(8, 28), t.program().colours.text);
  // The small letters on rows 1 to 3 from column 24, in the frame colour.
  EXPECT_NE(t.text(1, 24, 1), " ");
  EXPECT_EQ(t.fg(2, 24), t.program().colours.frame);
  EXPECT_TRUE(t.shows(1, 69, "9:05:33 AM"));
}

TEST_F(MenuTest, EnterWithoutAFileRunsSelectFiles) {
  t.type("\r");
  t.runMenu();
  EXPECT_EQ(calls, std::vector<int>{9});
}

TEST_F(MenuTest, EnterWithAFileSelectedOnlyAsksAgain) {
  t.program().selectedFile = "A:CLIENTS.PLD";
  t.type("\r");
  t.runMenu();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(t.fg(16, 28), t.program().colours.text);
  EXPECT_TRUE(t.shows(1, 1, "A:CLIENTS.PLD"));
}

TEST_F(MenuTest, OutOfRangeAnswersAreRefusedSilently) {
  t.type("0\r12\r99\r").key(platform::keys::kEsc);
  t.runMenu();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(t.terminal().beeps, 0);
  EXPECT_EQ(t.text(23, 25, 29), std::string(29, ' '));
}

TEST_F(MenuTest, RecordCommandWithoutAFileIsRefused) {
  t.type("7\r");
  t.runMenu();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(t.shows(23, 25, "YOU MUST SELECT 9, 10, OR 11."));
  EXPECT_EQ(t.fg(23, 25), t.program().colours.alert);
  EXPECT_TRUE(t.shows(21, 49, "__"));  // asked again
}

// Through the real opening of the selected list, which another program may hold.
TEST_F(MenuTest, AListInUseByAnotherProgramIsRefusedUntilItLeaves) {
  t.program().commands.withSelectedFile = datafile::withSelectedFile;
  t.program().selectedFile = "A:CLIENTS.PLD";
  // The other program has just made the list for ADD RECORDS: it is still empty.
  std::filesystem::path list = t.driveA() / "CLIENTS.PLD";
  testing::writeFileBytes(list, "");
  testing::OtherProgram other(t.program().platform.drives, "A:CLIENTS.PLD");
  ASSERT_TRUE(other.holds());
  t.type("6\r");
  t.runMenu();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(t.shows(23, 25, "FILE IS IN USE BY ANOTHER PELIDOR."));
  EXPECT_EQ(t.fg(23, 25), t.program().colours.alert);
  EXPECT_TRUE(t.shows(21, 49, "__"));          // asked again
  EXPECT_TRUE(std::filesystem::exists(list));  // the other program's empty list stays

  other.leave();
  t.type("6\r");
  t.runMenu();
  EXPECT_EQ(calls, std::vector<int>{6});
  EXPECT_EQ(t.text(23, 25, 34), std::string(34, ' '));  // gone with the menu drawn anew
  EXPECT_FALSE(std::filesystem::exists(list));          // never written: removed after the command
}

// A list selected from the disk that another program then removes or renames is said to be
// gone: the command does not run, no list is made at its name, and nothing is selected any more.
TEST_F(MenuTest, ASelectedListThatIsGoneIsSaidToBeGone) {
  t.program().commands.withSelectedFile = datafile::withSelectedFile;
  t.program().commands.selectFiles = datafile::selectFiles;
  std::filesystem::path list = t.driveA() / "CLIENTS.PLD";
  for (bool renamed : {false, true}) {
    SCOPED_TRACE(renamed ? "renamed" : "removed");
    calls.clear();
    testing::writeFileBytes(list, testing::pldFile({}, {}));
    t.type("9\rCLIENTS\r\r\r\r");
    t.runMenu();
    ASSERT_EQ(t.program().selectedFile, "A:CLIENTS.PLD");
    if (renamed) {
      std::filesystem::rename(list, t.driveA() / "OTHER.PLD");
    } else {
      std::filesystem::remove(list);
    }
    t.type("1\r");
    t.runMenu();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(t.shows(23, 25, "SELECTED FILE IS GONE.  YOU MUST SELECT 9, 10, OR 11."));
    EXPECT_EQ(t.fg(23, 25), t.program().colours.alert);
    EXPECT_EQ(t.fg(16, 28), 14);  // SELECT FILES highlighted again: nothing is selected
    EXPECT_EQ(t.program().selectedFile, "");
    EXPECT_FALSE(std::filesystem::exists(list));
  }
}

TEST_F(MenuTest, SpacesAroundTheNumberAreIgnored) {
  t.program().selectedFile = "A:CLIENTS.PLD";
  t.type(" 5\r5 \r10\r");
  t.runMenu();
  EXPECT_EQ(calls, (std::vector<int>{5, 5, 10}));
}

TEST_F(MenuTest, ElevenEndsTheProgram) {
  t.type("11\r");
  EXPECT_EQ(t.runMenu(), 0);
  EXPECT_EQ(t.row(1), "");
  EXPECT_EQ(t.row(21), "");
  EXPECT_EQ(t.program().console().fg, 7);
}

}  // namespace
}  // namespace pelidor::shell
