// The window closed while a record command runs on a list just selected as new (the headless
// terminal reports the hangup once its keys have run out): the program leaves no empty file
// behind that would be no list, and ADD RECORDS leaves a list of its own.
#include <gtest/gtest.h>

#include <filesystem>

#include "robustness/list_checks.h"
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

}  // namespace
}  // namespace pelidor::robustness
