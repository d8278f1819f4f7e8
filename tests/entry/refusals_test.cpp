// SPDX-License-Identifier: GPL-3.0-or-later
// The entry form's messages for refused answers and the change-mode conflict warning.
#include "entry/refusals.h"

#include <gtest/gtest.h>

#include "shell/screen.h"
#include "support/test_program.h"

namespace pelidor::entry {
namespace {

using record::Refusal;
using testing::TestProgram;

// Each case gets a TestProgram of its own, so the screen starts empty and the beep count must come
// to exactly one for that refusal.
TEST(Refusals, EveryRefusedFieldShowsInvalidDataAndWhy) {
  using record::FormField;
  struct Case {
    Refusal refusal;
    FormField field;
    // The blanks in front count too. The texts that name a field and its form stand centred in 80
    // columns: the telephone line has 25 characters, so (80 - 25) / 2 gives 27 blanks.
    std::string row22;  // the whole of row 22, in the alert colour from its first character
  };
  const std::string postalForm = "POSTAL CODE: 12345, 12345-6789 OR A1A 1A1";
  const Case cases[] = {
      {Refusal::malformed, FormField::postalCode, std::string(19, ' ') + postalForm},
      {Refusal::unknownState, FormField::state,
       std::string(18, ' ') + "STATE/PROVINCE: 2-LETTER CODE, E.G. NY OR QC"},
      {Refusal::notDigits, FormField::telephone,
       std::string(27, ' ') + "TELEPHONE: 7 OR 10 DIGITS"},
      {Refusal::wrongLength, FormField::areaCode, std::string(30, ' ') + "AREA CODE: 3 DIGITS"},
      // The wrong type says why by itself.
      {Refusal::wrongCountryForState, FormField::postalCode,
       std::string(18, ' ') + "WRONG POSTAL CODE TYPE FOR STATE/PROVINCE"},
      {Refusal::readsAsDeleted, FormField::personalName,
       std::string(23, ' ') + "NAME WOULD READ AS A DELETED RECORD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.refusal));
    TestProgram t;
    t.run([&](shell::Program& p) { showRefusal(p, c.refusal, c.field); });
    EXPECT_TRUE(t.shows(21, 30, "INVALID DATA ENTERED"));
    EXPECT_EQ(t.fg(21, 30), t.program().colours.alert);
    EXPECT_EQ(t.terminal().beeps, 1);
    EXPECT_EQ(t.row(22), c.row22);
    // Screen columns count from 1 and string positions from 0. For the telephone line the first
    // letter is at position 27, so column 28, and the last at column 27 + 25 = 52, which is the
    // length of the string itself.
    int first = static_cast<int>(c.row22.find_first_not_of(' ')) + 1;
    EXPECT_EQ(t.fg(22, first), t.program().colours.alert);
    EXPECT_EQ(t.fg(22, static_cast<int>(c.row22.size())), t.program().colours.alert);
  }
}

// Refusal::none must leave both message rows alone and stay silent, so a caller may pass on the
// result of a check without testing it first.
TEST(Refusals, AcceptedShowsNothing) {
  TestProgram t;
  t.run([](shell::Program& p) { showRefusal(p, Refusal::none, record::FormField::telephone); });
  EXPECT_EQ(t.row(21), "");
  EXPECT_EQ(t.row(22), "");
  EXPECT_EQ(t.terminal().beeps, 0);
}

// This refusal has a text of its own on row 21 in place of INVALID DATA ENTERED, and row 22 stays
// empty.
TEST(Refusals, RunTogetherNameIsReportedOnRow21) {
  TestProgram t;
  t.run([](shell::Program& p) {
    showRefusal(p, Refusal::namesRunTogether, record::FormField::personalName);
  });
  EXPECT_TRUE(t.shows(21, 31, "NAMES RUN TOGETHER"));
  EXPECT_EQ(t.fg(21, 31), t.program().colours.alert);
  EXPECT_EQ(t.terminal().beeps, 1);
  // The alert colour must not leak into whatever is printed next.
  EXPECT_EQ(t.program().console().fg, t.program().colours.text);
  EXPECT_EQ(t.row(22), "");
}

TEST(PostalCode, ConflictWarning) {
  struct Case {
    std::string postalCode;  // the 9-character field
    std::string state;
    bool warned;
  };
  // A blank state counts as not Canadian: it conflicts with K1A0B1 but not with 123456789. A blank
  // postal code conflicts with nothing.
  const Case cases[] = {
      {"12345    ", "ON", true},  {"K1A0B1   ", "NY", true},
      {"K1A0B1   ", "  ", true},  {"12345    ", "CL", true},  // CL is a pair of the packed list
      {"         ", "ON", false}, {"K1A0B1   ", "ON", false},
      {"12345    ", "NY", false}, {"123456789", "  ", false},
  };
  for (const Case& c : cases) {
    TestProgram t;
    t.run([&](shell::Program& p) {
      // An earlier warning is left on row 21, in columns 1 to 11. The new warning starts at column
      // 20 and would not cover it, so the cases without a conflict show that the call wipes the
      // row even when it has nothing to say.
      shell::locate(p, 21, 1);
      shell::printText(p, "OLD WARNING", shell::newline);
      warnStatePostalConflict(p, c.postalCode, c.state);
    });
    if (c.warned) {
      EXPECT_TRUE(t.shows(21, 20, "STATE/PROVINCE AND POSTAL CODE TYPE CONFLICT"))
          << c.postalCode << c.state;
      EXPECT_EQ(t.fg(21, 20), t.program().colours.alert);
      EXPECT_EQ(t.terminal().beeps, 1);
    } else {
      EXPECT_EQ(t.row(21), "") << c.postalCode << c.state;
      EXPECT_EQ(t.terminal().beeps, 0);
    }
  }
}

TEST(InvalidData, MessageAndBeep) {
  TestProgram t;
  t.run([](shell::Program& p) { showInvalidData(p); });
  EXPECT_TRUE(t.shows(21, 30, "INVALID DATA ENTERED"));
  EXPECT_EQ(t.fg(21, 30), t.program().colours.alert);
  EXPECT_EQ(t.terminal().beeps, 1);
}

}  // namespace
}  // namespace pelidor::entry
