// PRINT RECORD LISTS: the printed bytes of each layout against printouts built independently
// from the page layout (tests/fixtures/print/make_golden.py), the questions, and the retry
// rule when the printer stops taking data.
#include "print/record_lists.h"

#include <gtest/gtest.h>

#include "platform/condition.h"
#include "print/print_fixture.h"

namespace pelidor::print {
namespace {

using testing::printFixture;
using testing::runRecordLists;
using testing::sameBytes;
using testing::selectFixture;
using testing::TestProgram;

struct ListCase {
  const char* file;
  const char* answers;  // range, ID codes, printer type, Enter at the check
  const char* golden;
  long valid;
  long deleted;
};

class RecordListLayouts : public ::testing::TestWithParam<ListCase> {};

TEST_P(RecordListLayouts, PrintsTheLayoutByteForByte) {
  const ListCase& c = GetParam();
  TestProgram t;
  selectFixture(t, c.file);
  t.type(c.answers).pause(1).type("\r");
  EXPECT_EQ(runRecordLists(t), -1);
  ASSERT_EQ(t.printer().runs.size(), 1u);
  EXPECT_TRUE(sameBytes(printFixture(c.golden), t.printer().runs[0]));
  EXPECT_TRUE(t.shows(18, 25, "VALID RECORDS PRINTED: " + platform::numberText(c.valid)));
  EXPECT_TRUE(t.shows(19, 25, "DELETED RECORDS FOUND: " + platform::numberText(c.deleted)));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RecordListLayouts,
    ::testing::Values(ListCase{"FRIENDS.PLD", "1\r7\rYD\r", "list_dot_ids.prn", 6, 1},
                      ListCase{"FRIENDS.PLD", "2\r7\rND\r", "list_dot_noids.prn", 5, 1},
                      ListCase{"FRIENDS.PLD", "1\r7\r\rL\r", "list_laser_ids.prn", 6, 1},
                      ListCase{"FRIENDS.PLD", "1\r7\rNL\r", "list_laser_noids.prn", 6, 1},
                      ListCase{"BIG.PLD", "1\r999\rN\r\r", "list_three_pages.prn", 120, 1}));

}  // namespace
}  // namespace pelidor::print
