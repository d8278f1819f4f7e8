// SPDX-License-Identifier: GPL-3.0-or-later
// DISPLAY RECORDS and its range question: the answers accepted and refused, the pages of ten
// records, the count and the footer.
#include "present/display.h"

#include <gtest/gtest.h>

#include "datafile/list_file.h"
#include "platform/keys.h"
#include "present/record_range.h"
#include "support/pld_fixture.h"
#include "support/test_program.h"

namespace pelidor::present {
namespace {

using pelidor::testing::FixtureEntry;
using pelidor::testing::TestProgram;

// A list of `count` entries named ENTRY1!ONE!!! and so on; `deleted` lists entries (1-based)
// to store deleted.
std::string numberedList(int count, std::vector<int> deleted = {}, std::string sortState = "") {
  std::vector<std::string> records;
  for (int i = 1; i <= count; ++i) {
    if (std::find(deleted.begin(), deleted.end(), i) != deleted.end()) {
      records.push_back(pelidor::testing::deletedBytes());
      continue;
    }
    FixtureEntry e;
    e.name = "ENTRY" + std::to_string(i) + "!ONE!!!";
    e.city = "CITY" + std::to_string(i);
    records.push_back(pelidor::testing::entryBytes(e));
  }
  pelidor::testing::FixtureHeader h;
  h.sortState = sortState;
  return pelidor::testing::pldFile(h, records);
}

void useList(TestProgram& t, const std::string& bytes) {
  pelidor::testing::writeFileBytes(t.driveA() / "LIST.PLD", bytes);
  t.program().selectedFile = "A:LIST.PLD";
}

int runDisplay(TestProgram& t) {
  return t.run([](shell::Program& p) { datafile::withSelectedFile(p, displayRecords); });
}

RecordRange ask(TestProgram& t, RangeCommand command) {
  RecordRange range;
  t.run([&](shell::Program& p) {
    datafile::ListFile file;
    testing::openListFile(p.platform.drives, p.selectedFile, "03-05-1990", file);
    p.listFile = &file;
    range = askRecordRange(p, command);
    p.listFile = nullptr;
  });
  return range;
}

TEST(RecordRange, Answers) {
  struct Case {
    int entries;
    std::string keys;
    bool accepted;
    long first, last;
  };
  const std::vector<Case> cases = {
      {0, "1\r", false, 1, 0},          // an empty file refuses every first record
      {12, "5\r\r", true, 5, 5},        // no last record: the first alone
      {12, "3\r99\r", true, 3, 12},     // beyond the end: up to the last
      {12, "8\r2\r", false, 8, 2},      // last below first
      {12, "0\r", false, 0, 0},         // below 1
      {12, "\x1b", false, 0, 0},        // Esc reads as 0
      {12, "13\r", false, 13, 0},       // beyond the end
      {12, "4\r\x1b", true, 4, 4},      // Esc at the last record: the first alone
      {120, "1 2\r20\r", true, 12, 20}  // spaces inside an answer are ignored
  };
  for (const Case& c : cases) {
    TestProgram t;
    useList(t, numberedList(c.entries));
    t.type(c.keys);
    RecordRange r = ask(t, RangeCommand::display);
    EXPECT_EQ(r.accepted, c.accepted) << c.keys;
    EXPECT_EQ(r.first, c.first) << c.keys;
    if (c.accepted) {
      EXPECT_EQ(r.last, c.last) << c.keys;
    }
  }
}

TEST(RecordRange, PromptRows) {
  TestProgram t;
  useList(t, numberedList(12, {}, "CITY"));
  t.program().printCounters.validPrinted = 5;
  t.type("3\r4\r");
  ask(t, RangeCommand::display);
  EXPECT_EQ(t.row(4), "FILE CONTAINS 12 RECORDS SORTED BY CITY");
  EXPECT_EQ(t.fg(4, 1), t.program().colours.text);
  EXPECT_EQ(t.fg(4, 16), 14);
  EXPECT_EQ(t.fg(4, 26), t.program().colours.text);
  EXPECT_EQ(t.fg(4, 36), 14);
  EXPECT_TRUE(t.shows(6, 1, "RECORD RANGE TO DISPLAY - FIRST RECORD: 3"));
  EXPECT_TRUE(t.shows(6, 49, "LAST RECORD: 4"));
  EXPECT_EQ(t.program().printCounters.validPrinted, 0);

  TestProgram u;
  useList(u, numberedList(8));
  u.type("\r");
  ask(u, RangeCommand::print);
  EXPECT_EQ(u.row(4), "FILE CONTAINS 8 RECORDS UNSORTED");
  EXPECT_EQ(u.fg(4, 25), 14);
  EXPECT_TRUE(u.shows(6, 1, "RECORD RANGE TO PRINT - - FIRST RECORD: "));
}

TEST(RecordRange, FieldWidthFollowsTheLastRecordNumber) {
  for (auto [entries, underscores] : {std::pair{8, 1}, std::pair{9, 2}, std::pair{99, 3}}) {
    TestProgram t;
    useList(t, numberedList(entries));
    ask(t, RangeCommand::display);  // the script ends at the first field
    EXPECT_EQ(t.text(6, 41, 4), std::string(static_cast<std::size_t>(underscores), '_') +
                                    std::string(4 - static_cast<std::size_t>(underscores), ' '))
        << entries << " entries";
  }
}

TEST(Display, ShowsTheRangeAndCountsIt) {
  TestProgram t;
  useList(t, numberedList(12, {6}));
  t.type("5\r6\r").pause(1000).type("\r");
  EXPECT_EQ(runDisplay(t), -1);
  // The listing starts on row 2; the deleted record is shown as such.
  EXPECT_TRUE(t.shows(2, 1, " 5     ENTRY5, ONE"));
  EXPECT_TRUE(t.shows(3, 30, "CITY5"));
  EXPECT_TRUE(t.shows(4, 1, " 6     ~~~~~~~~ DELETED ~~~~~~~~"));
  EXPECT_TRUE(t.shows(21, 25, "RECORDS DISPLAYED: 2 OF 12 "));
  EXPECT_EQ(t.fg(21, 25), t.program().colours.accent);
  EXPECT_TRUE(t.shows(23, 10, "TO DISPLAY AGAIN"));
  EXPECT_TRUE(t.shows(23, 55, "PRESS <D>"));
  // Row 1 is rebuilt: the file name, and the clock once the footer waits.
  EXPECT_TRUE(t.shows(1, 1, "A:LIST.PLD"));
  EXPECT_EQ(t.fg(1, 1), t.program().colours.accent);
  EXPECT_TRUE(t.shows(1, 69, "9:05:3"));
}

TEST(Display, PausesAfterEveryTenthRecord) {
  // Records 3 to 12 of 12: ten shown, so the pause comes after the last one.
  TestProgram t;
  useList(t, numberedList(12));
  t.type("3\r99\r");
  EXPECT_EQ(runDisplay(t), 129);  // the script ends at the pause
  EXPECT_TRUE(t.shows(2, 1, " 3     ENTRY3, ONE"));
  EXPECT_TRUE(t.shows(20, 1, " 12    ENTRY12, ONE"));
  EXPECT_EQ(t.row(22), "");
  EXPECT_TRUE(t.shows(23, 15, "TO CONTINUE, PRESS ANY KEY; TO STOP, PRESS <ESC>"));
  EXPECT_EQ(t.fg(23, 15), 14);

  // The second page of 25 records: the listing has scrolled, and records 11 to 20 fill rows 2
  // to 21 as the first page did.
  TestProgram u;
  useList(u, numberedList(25));
  u.type("1\r25\rx");
  EXPECT_EQ(runDisplay(u), 129);
  EXPECT_TRUE(u.shows(2, 1, " 11    ENTRY11, ONE"));
  EXPECT_TRUE(u.shows(20, 1, " 20    ENTRY20, ONE"));
  EXPECT_TRUE(u.shows(23, 15, "TO CONTINUE, PRESS ANY KEY; TO STOP, PRESS <ESC>"));
  EXPECT_EQ(u.row(1), std::string(29, ' ') + "CITY10");  // scrolled up into row 1
}

TEST(Display, EscAtAPauseEndsTheListing) {
  TestProgram t;
  useList(t, numberedList(25));
  t.type("1\r25\r\x1b\r");
  EXPECT_EQ(runDisplay(t), -1);
  EXPECT_TRUE(t.shows(21, 25, "RECORDS DISPLAYED: 10 OF 25 "));
}

TEST(Display, RefusedRangeShowsNothing) {
  for (auto [entries, keys, summary] : {std::tuple{12, "8\r2\r\r", "RECORDS DISPLAYED: 0 OF 12 "},
                                        std::tuple{0, "1\r\r", "RECORDS DISPLAYED: 0 OF 0 "}}) {
    TestProgram t;
    useList(t, numberedList(entries));
    t.type(keys);
    EXPECT_EQ(runDisplay(t), -1);
    EXPECT_TRUE(t.shows(21, 25, summary));
    EXPECT_TRUE(t.shows(1, 31, " DISPLAY RECORDS "));
    EXPECT_EQ(t.row(2), "");
  }
}

TEST(Display, DStartsAgainAndNothingIsWritten) {
  TestProgram t;
  std::string bytes = numberedList(12);
  useList(t, bytes);
  t.type("1\r\rd2\r\r\r");
  EXPECT_EQ(runDisplay(t), -1);
  EXPECT_TRUE(t.shows(2, 1, " 2     ENTRY2, ONE"));
  EXPECT_EQ(t.row(4), "");
  EXPECT_EQ(pelidor::testing::readFileBytes(t.driveA() / "LIST.PLD"), bytes);
}

}  // namespace
}  // namespace pelidor::present
