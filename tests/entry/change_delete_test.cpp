// SPDX-License-Identifier: GPL-3.0-or-later
// CHANGE RECORDS and DELETE RECORDS: the record-number question, the record on the form, the
// bytes written in place, the confirmations, and the header at the end.
#include "entry/change_delete.h"

#include <gtest/gtest.h>

#include "entry/record_commands.h"
#include "platform/keys.h"
#include "support/pld_fixture.h"
#include "support/test_program.h"

namespace pelidor::entry {
namespace {

using ::pelidor::platform::keys::kEsc;
using testing::deletedBytes;
using testing::entryBytes;
using testing::FixtureEntry;
using testing::FixtureHeader;
using testing::pldFile;
using testing::readFileBytes;
using testing::TestProgram;
using testing::writeFileBytes;

constexpr std::size_t kRecord = 128;

std::string enter(int n) {
  return std::string(static_cast<std::size_t>(n), '\r');
}

FixtureEntry numbered(int i) {
  return {i % 2 ? 'P' : 'B',
          i % 2 ? "SMITH!JOHN!A.!JR.!DR." : "ACME TOOLS " + std::to_string(i),
          "ORG",
          "1 MAIN ST",
          "FRESNO",
          "CA",
          "93721",
          "5551234",
          "ID" + std::to_string(i),
          "FILLER" + std::to_string(i % 10) + "!"};
}

// Twelve entries, sorted by city, last updated long ago, with reserved bytes no writer here
// sets, so that a rewrite that should keep them shows it.
std::string twelveRecords() {
  FixtureHeader h;
  h.sortState = "CITY";
  h.lastUpdate = "01-02-1989";
  h.description = "CLIENTS";
  std::vector<std::string> entries;
  for (int i = 1; i <= 12; ++i) entries.push_back(entryBytes(numbered(i)));
  std::string file = pldFile(h, entries);
  file.replace(84, 32, std::string(32, 'R'));
  return file;
}

std::string withHeader(std::string file, std::string_view sortState, std::string_view date) {
  std::string state(sortState);
  if (state.empty()) state = std::string(1, '\0');
  state.resize(16, ' ');
  file.replace(3, 16, state);
  file.replace(19, 10, date);
  return file;
}

std::string withRecord(std::string file, int userNumber, const std::string& record) {
  file.replace(static_cast<std::size_t>(userNumber) * kRecord, kRecord, record);
  return file;
}

struct CommandRun {
  TestProgram t;
  int status = 0;
  std::string bytes;
};

void run(CommandRun& r, shell::Command command, const std::string& keys,
         const std::string& file = twelveRecords()) {
  writeFileBytes(listPath(r.t), file);
  r.t.type(keys);
  r.status = runCommand(r.t, command);
  r.bytes = readFileBytes(listPath(r.t));
}

TEST(ChangeDelete, RecordNumberQuestion) {
  struct Case {
    std::string answer;
    bool toFooter;  // straight to the another-record prompt
  };
  const Case cases[] = {{"0\r", true}, {"00\r", true}, {"  \r", true},  {"0 \r", true},
                        {"\r", true},  {kEsc, true},   {"13\r", false}, {"99\r", false}};
  for (const Case& c : cases) {
    for (shell::Command command : {changeRecords, deleteRecords}) {
      SCOPED_TRACE(c.answer);
      CommandRun r;
      run(r, command, c.answer);
      EXPECT_EQ(r.bytes, twelveRecords());
      EXPECT_TRUE(r.t.shows(3, 1, "ENTER RECORD NUMBER: "));
      EXPECT_EQ(r.t.row(5), "");
      if (c.toFooter) {
        EXPECT_TRUE(r.t.shows(
            23, 10,
            command == changeRecords ? "TO CHANGE ANOTHER RECORD" : "TO DELETE ANOTHER RECORD"));
        continue;
      }
      std::string number = c.answer.substr(0, 2);
      EXPECT_TRUE(r.t.shows(
          6, 1, "Record number " + number + " is invalid.  File contains only 12 records."));
      EXPECT_EQ(r.t.fg(6, 1), r.t.program().colours.alert);
      EXPECT_TRUE(r.t.shows(3, 22, "__"));  // asked again, two digits wide
      EXPECT_EQ(r.t.row(23), "");
    }
  }
  CommandRun r;
  run(r, changeRecords, "13\r12\r");
  EXPECT_EQ(r.t.row(6), "");  // the message goes with the next answer
  EXPECT_TRUE(r.t.shows(5, 40, "ACME TOOLS 12"));
}

TEST(ChangeDelete, RecordIsShownOnTheForm) {
  CommandRun r;
  run(r, changeRecords, "1\r");
  // A personal name in reading order; the other fields as stored, in yellow.
  EXPECT_TRUE(r.t.shows(5, 40, "DR. JOHN A. SMITH JR."));
  EXPECT_EQ(r.t.fg(5, 40), 14);
  EXPECT_TRUE(r.t.shows(5, 20, "PERSONAL NAME:"));
  EXPECT_TRUE(r.t.shows(7, 40, "ORG"));
  EXPECT_TRUE(r.t.shows(15, 40, "93721    "));
  EXPECT_TRUE(r.t.shows(17, 40, "   5551234"));
  EXPECT_TRUE(r.t.shows(19, 40, "ID1"));
  EXPECT_EQ(r.t.fg(19, 40), 14);
  EXPECT_TRUE(r.t.shows(3, 31, "TO SKIP A FIELD, PRESS <ENTER>."));
  EXPECT_TRUE(r.t.shows(21, 18, "* ENTER `B'"));

  CommandRun d;
  run(d, deleteRecords, "2\r");
  EXPECT_TRUE(d.t.shows(5, 20, "BUSINESS NAME: "));
  EXPECT_TRUE(d.t.shows(5, 40, "ACME TOOLS 2"));
  EXPECT_TRUE(d.t.shows(5, 18, " "));
  EXPECT_TRUE(d.t.shows(21, 26, "DELETE ABOVE RECORD? (Y/N) N"));
  EXPECT_EQ(d.t.fg(21, 53), 14);
  EXPECT_EQ(d.t.text(3, 31, 10), std::string(10, ' '));

  // Letters of code page 437 come back as they were typed.
  CommandRun c;
  FixtureHeader h;
  run(c, changeRecords, "1\r",
      pldFile(h, {entryBytes({'P', "MU\xA5OZ!JOS\x90!!!", "", "", "", "", "", "", ""})}));
  EXPECT_TRUE(c.t.shows(5, 40, "JOS\x90 MU\xA5OZ"));
}

TEST(ChangeDelete, ChangeWritesTheRecordInPlace) {
  struct Case {
    const char* what;
    std::string keys;  // the form's answers for user record 5
    FixtureEntry changed;
    std::string sortState;  // in the header afterwards
  };
  FixtureEntry city = numbered(5);
  city.city = "OAKLAND";
  FixtureEntry street = numbered(5);
  street.street = "9 ELM ST";
  FixtureEntry same = numbered(5);
  const Case cases[] = {
      {"city of a file sorted by city", enter(3) + "OAKLAND\r" + enter(4), city, ""},
      {"street only", enter(2) + "9 ELM ST\r" + enter(5), street, "CITY"},
      {"the same city again", enter(3) + "FRESNO\r" + enter(4), same, ""},
      {"Enter everywhere", enter(8), same, "CITY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandRun r;
    run(r, changeRecords, "5\r" + c.keys + "\r");
    ASSERT_EQ(r.status, -1);
    EXPECT_TRUE(r.t.shows(21, 33, "RECORD CHANGED"));
    EXPECT_EQ(r.t.fg(21, 33), r.t.program().colours.accent);
    // Only the record and the header's sort state and date change; the filler, the
    // description and the reserved bytes stay as they were.
    std::string want = withRecord(twelveRecords(), 5, entryBytes(c.changed));
    EXPECT_EQ(r.bytes, withHeader(want, c.sortState, "03-05-1990"));
  }
}

TEST(ChangeDelete, AbortedChangeWritesNoRecordButDatesTheFile) {
  CommandRun r;
  run(r, changeRecords, "5\r" + kEsc + "\r");
  ASSERT_EQ(r.status, -1);
  EXPECT_TRUE(r.t.shows(21, 33, "CHANGE ABORTED"));
  EXPECT_EQ(r.t.fg(21, 33), r.t.program().colours.frame);
  EXPECT_EQ(r.bytes, withHeader(twelveRecords(), "CITY", "03-05-1990"));

  // A partial change is dropped with the rest.
  CommandRun s;
  run(s, changeRecords, "5\r\r\r9 ELM ST\r" + kEsc + "\r");
  EXPECT_EQ(s.bytes, withHeader(twelveRecords(), "CITY", "03-05-1990"));
}

TEST(ChangeDelete, SeveralChangesInOneRun) {
  // C repeats from the title; the sort state cleared by the first change stays cleared.
  CommandRun r;
  run(r, changeRecords,
      "3\r" + enter(3) + "OAKLAND\r" + enter(4) + "C" + "4\r\r\r9 ELM ST\r" + enter(5) + "\r");
  FixtureEntry third = numbered(3);
  third.city = "OAKLAND";
  FixtureEntry fourth = numbered(4);
  fourth.street = "9 ELM ST";
  std::string want =
      withRecord(withRecord(twelveRecords(), 3, entryBytes(third)), 4, entryBytes(fourth));
  EXPECT_EQ(r.bytes, withHeader(want, "", "03-05-1990"));
}

TEST(ChangeDelete, DeleteAsksTwice) {
  struct Case {
    std::string answers;
    bool deleted;
  };
  const Case cases[] = {
      {"YY", true},  {"yy", true},  {"XY?Y", true}, {"N", false},        {"\r", false},
      {kEsc, false}, {"YN", false}, {"Y\r", false}, {"Y" + kEsc, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    CommandRun r;
    run(r, deleteRecords, "5\r" + c.answers + "\r");
    ASSERT_EQ(r.status, -1);
    if (c.deleted) {
      EXPECT_TRUE(r.t.shows(21, 27, "ABOVE RECORD DELETED"));
      EXPECT_EQ(r.bytes,
                withHeader(withRecord(twelveRecords(), 5, deletedBytes()), "CITY", "03-05-1990"));
    } else {
      EXPECT_TRUE(r.t.shows(21, 31, "RECORD NOT DELETED"));
      EXPECT_EQ(r.bytes, twelveRecords());  // not even the header
    }
    EXPECT_EQ(r.t.fg(21, 31), r.t.program().colours.accent);
    EXPECT_TRUE(r.t.shows(23, 10, "TO DELETE ANOTHER RECORD"));
    EXPECT_TRUE(r.t.shows(23, 55, "PRESS <D>"));
  }
  CommandRun r;
  run(r, deleteRecords, "5\rY");
  EXPECT_TRUE(r.t.shows(21, 16, "ABOVE RECORD WILL BE DELETED.  CONTINUE? (Y/N) N"));
  EXPECT_TRUE(r.t.program().console().cursorShown);
}

TEST(ChangeDelete, DeletedRecordIsNeitherChangedNorDeletedAgain) {
  std::string file = withRecord(twelveRecords(), 5, deletedBytes());
  FixtureEntry tildes = numbered(6);
  tildes.name = std::string(25, '~');
  file = withRecord(file, 6, entryBytes(tildes));
  for (shell::Command command : {changeRecords, deleteRecords}) {
    for (const char* number : {"5\r", "6\r"}) {
      CommandRun r;
      run(r, command, std::string(number) + "Y\r", file);
      ASSERT_EQ(r.status, -1);
      EXPECT_TRUE(r.t.shows(18, 28, "RECORD HAS BEEN DELETED"));
      EXPECT_EQ(r.t.fg(18, 28), 14);
      EXPECT_EQ(r.t.row(5), "");
      EXPECT_EQ(r.bytes, file);
    }
  }
  // Deleting record 5 of 12 leaves 12 records, the deleted one in its place.
  CommandRun r;
  run(r, deleteRecords, "5\rYYD5\r\r");
  EXPECT_EQ(r.bytes.size(), 13 * kRecord);
  EXPECT_EQ(r.bytes[0], 13);
  EXPECT_TRUE(r.t.shows(18, 28, "RECORD HAS BEEN DELETED"));
}

TEST(ChangeDelete, HeaderClaimingMoreRecordsThanTheFileHolds) {
  // The header counts 9 entries; the file holds 3: the list holds those 3, and the header
  // written afterwards counts them.
  FixtureHeader h;
  h.lastRecord = 10;
  std::string file = testing::headerBytes(h);
  for (int i = 1; i <= 3; ++i) file += entryBytes(numbered(i));

  for (auto command : {changeRecords, deleteRecords}) {
    CommandRun c;
    run(c, command, "7\r", file);
    EXPECT_TRUE(c.t.shows(6, 1, "Record number 7 is invalid.  File contains only 3 records."));
    EXPECT_EQ(c.bytes, file);
  }

  CommandRun d;
  run(d, deleteRecords, "3\rYY\r", file);
  EXPECT_EQ(d.status, -1);
  ASSERT_EQ(d.bytes.size(), 4 * kRecord);
  EXPECT_EQ(d.bytes.substr(3 * kRecord), deletedBytes());
  EXPECT_EQ(d.bytes[0], 4);
}

TEST(ChangeDelete, ClosedWindowStillRewritesTheHeader) {
  // The change is stored and the keys run out on the another-record prompt.
  CommandRun r;
  run(r, changeRecords, "5\r" + enter(3) + "OAKLAND\r" + enter(4));
  EXPECT_EQ(r.status, 129);
  FixtureEntry city = numbered(5);
  city.city = "OAKLAND";
  EXPECT_EQ(r.bytes,
            withHeader(withRecord(twelveRecords(), 5, entryBytes(city)), "", "03-05-1990"));
}

}  // namespace
}  // namespace pelidor::entry
