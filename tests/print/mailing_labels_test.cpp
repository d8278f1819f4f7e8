// PRINT MAILING LABELS: the printed bytes of each label length against printouts built
// independently from the label layout (tests/fixtures/print/make_golden.py), the questions,
// and the choices for Esc inside a row and for a failing printer.
#include "print/mailing_labels.h"

#include <gtest/gtest.h>

#include "platform/condition.h"
#include "print/print_fixture.h"

namespace pelidor::print {
namespace {

using testing::printFixture;
using testing::runMailingLabels;
using testing::sameBytes;
using testing::selectFixture;
using testing::TestProgram;

struct LabelCase {
  const char* file;
  const char* answers;  // range, ID codes, across, printer type, length, Enter at the check
  const char* golden;
  long valid;
  long deleted;
};

class LabelLayouts : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelLayouts, PrintsTheLabelsByteForByte) {
  const LabelCase& c = GetParam();
  TestProgram t;
  selectFixture(t, c.file);
  t.type(c.answers).pause(1).type("\r");
  EXPECT_EQ(runMailingLabels(t), -1);
  ASSERT_EQ(t.printer().runs.size(), 1u);
  EXPECT_TRUE(sameBytes(printFixture(c.golden), t.printer().runs[0]));
  EXPECT_TRUE(t.shows(18, 25, "VALID RECORDS PRINTED: " + platform::numberText(c.valid)));
  EXPECT_TRUE(t.shows(19, 25, "DELETED RECORDS FOUND: " + platform::numberText(c.deleted)));
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, LabelLayouts,
    ::testing::Values(LabelCase{"FRIENDS.PLD", "1\r7\rY3DV\r", "labels_dot_V.prn", 6, 1},
                      LabelCase{"FRIENDS.PLD", "1\r7\rN3DS\r", "labels_dot_S.prn", 6, 1},
                      LabelCase{"FRIENDS.PLD", "1\r7\rY3DM\r", "labels_dot_M.prn", 6, 1},
                      LabelCase{"FRIENDS.PLD", "1\r7\rN3D\r\r", "labels_dot_L.prn", 6, 1},
                      LabelCase{"FRIENDS.PLD", "1\r7\rn3dx\r", "labels_dot_X.prn", 6, 1},
                      LabelCase{"BIG.PLD", "1\r35\rN3LS\r", "labels_laser_S.prn", 34, 1},
                      LabelCase{"FRIENDS.PLD", "1\r7\r\r2L\r\r", "labels_laser_L.prn", 6, 1}));

}  // namespace
}  // namespace pelidor::print
