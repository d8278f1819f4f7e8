// SPDX-License-Identifier: GPL-3.0-or-later
// The error screen and the end of the program after an unhandled failure.
#include "shell/error_trap.h"

#include <gtest/gtest.h>

#include "shell/screen.h"
#include "support/test_program.h"

namespace pelidor::shell {
namespace {

using testing::TestProgram;

TEST(ErrorTrap, ShowsTheErrorScreenAndEnds) {
  TestProgram t;
  int status = t.run([](Program& p) {
    installRule(p, Rule::errorTrap);
    failure(p, platform::Condition{platform::condition::driveNotReady, 2}, 210);
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(t.text(7, 25, 29), std::string(29, '-'));
  EXPECT_EQ(t.text(8, 25, 25), "ERROR 71 AT LOCATION 210 ");
  EXPECT_EQ(t.fg(8, 25), t.program().colours.alert);
  EXPECT_EQ(t.text(9, 25, 29), std::string(29, '-'));
  EXPECT_EQ(t.terminal().beeps, 1);
  // The system's report from row 11, and again for the terminal after it is restored.
  EXPECT_NE(t.row(11).find("Disk not ready"), std::string::npos);
  EXPECT_NE(t.lastEnd.report.find("condition 71"), std::string::npos);
  EXPECT_NE(t.lastEnd.report.find("location 210"), std::string::npos);
  EXPECT_EQ(t.program().rule, Rule::none);
}

TEST(ErrorTrap, UnknownConditionUnderALocalRuleGivesOnlyTheSystemReport) {
  TestProgram t;
  int status = t.run([](Program& p) {
    drawFrame(p);
    locate(p, 12, 1);
    installRule(p, Rule::local);
    failure(p, platform::Condition{platform::condition::fileAccessError, 21}, 230);
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(t.text(8, 25, 5), "     ");
  EXPECT_NE(t.row(12).find("Path/File access error"), std::string::npos);
  EXPECT_EQ(t.terminal().beeps, 0);
}

}  // namespace
}  // namespace pelidor::shell
