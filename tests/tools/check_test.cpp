// SPDX-License-Identifier: GPL-3.0-or-later
// The check of a list: what it holds, and every field the entry form could not have stored.
#include "tools/check_list.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "datafile/other_program.h"

#include "support/test_program.h"
#include "tools/export_list.h"
#include "tools/import_list.h"
#include "tools/list_tool_fixture.h"

namespace pelidor::tools {
namespace {

using pelidor::testing::fileNamesIn;

using testing::entry;
using testing::pldFile;

// The second argument is the name the report uses for the list, which is why the expected texts
// below open with LIST.PLD although the bytes come from a string.
CheckReport check(const std::string& bytes) {
  return checkList(testing::listOf(bytes), "LIST.PLD");
}

// A record counts as deleted when its name is 25 tildes, whatever else it still holds: the text
// left in the next field changes nothing in the count of deleted records below.
std::string tildeDeleted() {
  return entry('P', std::string(25, '~'), "ANYTHING");
}

TEST(CheckList, ACleanListReportsItsCountsAndNoProblem) {
  // These four records must pass without a problem: a person with a nine-digit ZIP code and a
  // telephone padded with blanks on the left, the two shapes of a deleted record, and a business
  // with a byte above 0x7F in its name and a Canadian postal code without its blank. The count in
  // the header comes from pldFile, which fits it to the records given; the 0 passed here does not
  // reach the report.
  std::string list = pldFile(
      testing::header(0, "CITY", "03-05-1990", "MY CLIENTS"),
      {entry('P', "SMITH!JOHN!!!", "", "1 MAIN", "BOSTON", "MA", "021341234", "   5551234", "A"),
       testing::deletedBytes(), tildeDeleted(),
       entry('B', "CAF\x82", "", "", "OTTAWA", "ON", "K1A0B1", "5551234", "")});
  // Appending after pldFile has built the header leaves the count at 5, the header and four
  // records, while the file now has 7. The difference of 2 is what the report calls trailing.
  list += entry('B', "STALE") + entry('B', "STALE TOO");  // beyond lastRecord
  CheckReport report = check(list);
  EXPECT_TRUE(report.dataFile);
  EXPECT_EQ(report.entries, 2);
  EXPECT_EQ(report.deleted, 2);
  EXPECT_EQ(report.trailing, 2);
  EXPECT_TRUE(report.problems.empty());
  // Comparing the whole text pins the wording, the plurals and the order of the sentences. It also
  // shows that records beyond the count are mentioned but are not a problem.
  EXPECT_EQ(report.text,
            "LIST.PLD is a data file of this program, sorted by CITY, last updated 03-05-1990.\n"
            "Description: MY CLIENTS\n"
            "It holds 2 entries and 2 deleted entries; 2 records beyond the last record in use "
            "(ignored).\n"
            "No problems found.\n");
}

TEST(CheckList, FieldsTheEntryFormCouldNotHaveStoredAreProblems) {
  // Each pair is a record with one bad field and the start of the message it must cause. The
  // quoted values appear as stored, padding included: "1234" fills nine places with blanks on the
  // right, "555-1234" fills ten with blanks on the left.
  const std::pair<std::string, std::string> cases[] = {
      {entry('P', "SMITH!JOHN!!!", "", "", "", "XX"), "the state/province \"XX\" is not a state"},
      {entry('P', "SMITH!JOHN!!!", "", "", "", "ca"),
       "the state/province \"ca\" is in small letters"},
      {entry('P', "SMITH!JOHN!!!", "", "", "", "CA", "1234"),
       "the postal code \"1234     \" is neither"},
      {entry('P', "SMITH!JOHN!!!", "", "", "", "CA", " 12345"), "the postal code \" 12345   \" is"},
      {entry('P', "SMITH!JOHN!!!", "", "", "", "ON", "k1a0b1"),
       "the postal code \"k1a0b1\" is in small"},
      {entry('P', "SMITH!JOHN!!!", "", "", "", "", "", "555-1234"),
       "the telephone number \"  555-1234\" holds characters other than digits"},
      {entry('P', "SMITH!JOHN!!!", "", "", "", "", "", "212 555789"),
       "the telephone number \"212 555789\" holds spaces between its digits"},
      {entry('X', "SMITH!JOHN!!!"),
       "the name mode is \"X\", neither B (business) nor P (personal)"},
      {entry('P', "JOHN SMITH"), "the personal name \"JOHN SMITH\" is not in the stored form"},
      {entry('B', ""), "the name is empty"},
      {entry('B', "ACME", "", "", "<TOWN>"),
       "the city holds \"<\", which the entry form does not take"},
  };
  // The sound entry in front makes the bad record number 2, so a report that numbered entries from
  // the wrong end or from 0 would fail.
  for (const auto& [record, problem] : cases) {
    CheckReport report = check(pldFile({}, {entry('B', "FINE"), record}));
    // This has to stop the test when it fails, since the next line reads the first problem and
    // would run off an empty vector.
    ASSERT_EQ(report.problems.size(), 1u) << problem << "\n" << report.text;
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a test for a prefix. The rest of the message is left open.
    EXPECT_EQ(report.problems[0].rfind("entry 2: " + problem, 0), 0u) << report.problems[0];
    EXPECT_NE(report.text.find("Entry 2: "), std::string::npos);
    EXPECT_NE(report.text.find("1 problem found.\n"), std::string::npos);
  }
  // A state/province and postal code of two countries can come from CHANGE RECORDS: no problem.
  EXPECT_TRUE(check(pldFile({}, {entry('B', "A", "", "", "", "ON", "12345")})).problems.empty());
}

TEST(CheckList, DamageToTheFileItselfIsReported) {
  // The count in a header includes the header itself: 4 stands for three entries.
  std::string acme = entry('B', "ACME");
  // The header counts 3 entries; the file holds 1 and part of another.
  std::string shortFile = testing::headerBytes(testing::header(4)) + acme + "ABC";
  // The file is a header, one whole record and 3 bytes. The part record counts as present, hence
  // "only 2 records", and is then read as entry 2 with NUL bytes for what it lacks.
  CheckReport report = check(shortFile);
  EXPECT_TRUE(report.dataFile);
  EXPECT_NE(report.text.find("The file ends in part of a record (3 bytes after the last whole "
                             "record).\n"),
            std::string::npos)
      << report.text;
  EXPECT_NE(report.text.find("The header counts 3 entries but the file holds only 2 records "
                             "after its header (check --repair sets the count to them).\n"),
            std::string::npos)
      << report.text;
  EXPECT_NE(report.text.find("Entry 2: its record holds NUL bytes (the end of the file cut it "
                             "short?).\n"),
            std::string::npos);
  // The tally follows the count in the header, not the records present, so it still says 3.
  EXPECT_NE(report.text.find("It holds 3 entries"), std::string::npos);
  // The three are the part record at the end, the count past the end and the NUL bytes of entry 2.
  // Neither the blank fields of the cut record nor the absent third entry adds another.
  EXPECT_NE(report.text.find("3 problems found.\n"), std::string::npos) << report.text;

  // Here the count and the record are sound, so the sort order and the date are the two problems.
  // The date is quoted with the blanks that fill its ten places.
  report = check(pldFile(testing::header(0, "SHOE SIZE", "3/5/90"), {acme}));
  EXPECT_NE(report.text.find("The header's sort order \"SHOE SIZE\" is none of"),
            std::string::npos);
  EXPECT_NE(report.text.find("date of last update \"3/5/90    \" is not a date MM-DD-YYYY"),
            std::string::npos);
  EXPECT_EQ(report.problems.size(), 2u);
}

TEST(CheckList, AFileThatIsNotAListSaysWhy) {
  // The cases go from the crudest test to the finest: no bytes, fewer bytes than one record, a
  // full record without the program's name, and a header whose date is ten NUL bytes.
  EXPECT_EQ(check("").text,
            "LIST.PLD is not a data file of this program: it is empty (0 bytes): a list that was "
            "selected but never written.\n");
  EXPECT_EQ(check("SHORT NOTE  12-31-1999").text,
            "LIST.PLD is not a data file of this program: it is shorter than one record (22 "
            "bytes), so it holds no header.\n");
  CheckReport report = check(std::string(200, 'x'));
  EXPECT_FALSE(report.dataFile);
  EXPECT_NE(report.text.find("does not end in the program's name \"PELIDOR 3.21\""),
            std::string::npos);
  report = check(testing::headerBytes(testing::header(1, "", std::string(10, '\0'))));
  EXPECT_NE(report.text.find("holds no date of last update"), std::string::npos);
}

// --repair sets a count past the end to the records present, a last one cut short included,
// after keeping the old file as NAME.BAK; it touches nothing else.
TEST(CheckList, RepairSetsACountPastTheEndToTheRecordsPresent) {
  const std::string damaged =
      testing::readFileBytes(std::filesystem::path(PELIDOR_FIXTURES) / "datafile" / "DAMAGED.PLD");
  // 300 bytes are a header of 128, one whole record of 128 and 44 bytes of a second. The 3 written
  // into the expected bytes below depends on this size.
  ASSERT_EQ(damaged.size(), 300u);  // a header counting 9 records, then 2 and a part
  // The name is tried in capitals and in small letters because the extension of the copy follows
  // the case of the list's own: .BAK or .bak.
  for (const char* name : {"DAMAGED.PLD", "damaged.pld"}) {
    SCOPED_TRACE(name);
    testing::TempDir dir;
    testing::writeFileBytes(dir / name, damaged);
    EXPECT_EQ(checkCommand({"--repair", (dir / name).string()}), 1);  // the cut record remains
    std::string repaired = damaged;
    // The count is stored low byte first in the first two bytes. It becomes 3, for the header, the
    // whole record and the cut one; everything else is expected unchanged, so the repair must not
    // pad the file either.
    repaired[0] = 3;
    repaired[1] = 0;
    EXPECT_EQ(testing::readFileBytes(dir / name), repaired);
    std::string backup = std::string(name).substr(0, 7) + (name[0] == 'D' ? ".BAK" : ".bak");
    EXPECT_EQ(testing::readFileBytes(dir / backup), damaged);
    std::vector<std::string> expected{backup, name};
    std::sort(expected.begin(), expected.end());
    // The names in the folder must match exactly, so a temporary file left behind would fail this
    // as well as a missing copy.
    EXPECT_EQ(fileNamesIn(dir.path()), expected);

    // Once repaired, nothing more to do, and the copy stays as it was.
    EXPECT_EQ(checkCommand({"--repair", (dir / name).string()}), 1);
    EXPECT_EQ(testing::readFileBytes(dir / name), repaired);
    // If the second run made a copy again, the backup would now hold the repaired bytes and the
    // damaged list would be lost.
    EXPECT_EQ(testing::readFileBytes(dir / backup), damaged);
  }
}

// A count below 1 while the file holds entries is damage like a count past the end: check
// reports it, --repair sets it to the records present; without entries it is no damage.
TEST(CheckList, ACountBelowOneWithEntriesIsRepairedToTheRecordsPresent) {
  const std::string acme = entry('B', "ACME");
  // The count is read as a signed number, so -1 must be reported as -1 and not as a large count
  // past the end.
  for (int stored : {0, -1}) {
    SCOPED_TRACE(stored);
    testing::TempDir dir;
    // pldFile first builds a sound list of two entries; overwriting the count afterwards leaves
    // that as the single fault.
    std::string damaged = pldFile(testing::header(1, "CITY"), {acme, acme});
    testing::setLastRecord(damaged, stored);
    CheckReport report = check(damaged);
    EXPECT_NE(report.text.find("count of records is " + std::to_string(stored) +
                               ", less than 1 but the file holds 2 records after its header "
                               "(check --repair sets the count to them)"),
              std::string::npos)
        << report.text;
    testing::writeFileBytes(dir / "LIST.PLD", damaged);
    // The status is 0 here, unlike for the fixture above, because both records are whole and no
    // problem is left once the count is set to 3.
    EXPECT_EQ(checkCommand({"--repair", (dir / "LIST.PLD").string()}), 0);
    std::string repaired = damaged;
    testing::setLastRecord(repaired, 3);
    EXPECT_EQ(testing::readFileBytes(dir / "LIST.PLD"), repaired);
    EXPECT_EQ(testing::readFileBytes(dir / "LIST.BAK"), damaged);
  }
  std::string empty = testing::headerBytes(testing::header(0));
  EXPECT_EQ(check(empty).text.find("but the file holds"), std::string::npos);
}

// A repaired list whose last record is cut short is a list like any other to export and
// import: the cut record is an entry (what the file lacks of it blank), and new entries go
// after it.
TEST(CheckList, ARepairedListIsExportedAndImportedInto) {
  testing::TempDir dir;
  testing::writeFileBytes(
      dir / "LIST.PLD",
      testing::readFileBytes(std::filesystem::path(PELIDOR_FIXTURES) / "datafile" / "DAMAGED.PLD"));
  const std::string list = (dir / "LIST.PLD").string();
  testing::writeFileBytes(dir / "new.csv", "Kind,Name\r\nbusiness,ACME\r\n");
  ::testing::internal::CaptureStderr();
  // Import refuses a list whose count runs past its end. The message says 8 entries because the
  // stored 9 includes the header.
  EXPECT_EQ(importCommand({(dir / "new.csv").string(), list}), 1);  // not before the repair
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                "its header counts 8 entries but the file holds only 2 records after it"),
            std::string::npos);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(checkCommand({"--repair", list}), 1);  // the cut record remains a problem
  ::testing::internal::GetCapturedStdout();
  // Reads the export afresh at each call and drops the line of column names, so the comparisons
  // cover the rows alone.
  auto rowsOf = [&] {
    std::string csv = testing::readFileBytes(dir / "out.csv");
    return csv.substr(csv.find("\r\n") + 2);
  };
  EXPECT_EQ(exportCommand({list, "-o", (dir / "out.csv").string()}), 0);
  // The second row is the cut record: its 44 bytes reach far enough for the name, and the fields
  // after it come out blank.
  const std::string before =
      "1,personal,DR. MARY A. JONES,DR.,MARY,A.,JONES,,STATE COLLEGE,PO BOX 9,BOSTON,MA,"
      "02134,(617) 555-0199,C2\r\n"
      "2,personal,JOHN SMITH JR.,,JOHN,,SMITH,JR.,,,,,,,\r\n";
  EXPECT_EQ(rowsOf(), before);

  ::testing::internal::CaptureStdout();
  EXPECT_EQ(importCommand({(dir / "new.csv").string(), list}), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Added 1 entry to " + list + "; it holds 3 entries.\n");
  EXPECT_EQ(exportCommand({list, "-o", (dir / "out.csv").string()}), 0);
  // The new entry is record 3 and is read from offset 384, so the import must have filled the
  // 44-byte record before it up to 128 bytes. Otherwise the rows would no longer line up.
  EXPECT_EQ(rowsOf(), before + "3,business,ACME,,,,,,,,,,,,\r\n");
}

// --repair is a flag like import's: anywhere before "--", and nothing else is taken for it.
TEST(CheckList, RepairIsAFlagOfTheUsualKind) {
  testing::TempDir dir;
  const std::string damaged =
      testing::readFileBytes(std::filesystem::path(PELIDOR_FIXTURES) / "datafile" / "DAMAGED.PLD");
  testing::writeFileBytes(dir / "LIST.PLD", damaged);
  const std::string list = (dir / "LIST.PLD").string();
  ::testing::internal::CaptureStderr();
  // Status 2 marks a wrong command line: no list, two lists, an unknown flag. After "--" the word
  // --repair is taken as a file name, which makes two again.
  EXPECT_EQ(checkCommand({"--repair"}), 2);
  EXPECT_EQ(checkCommand({"--repair", list, list}), 2);
  EXPECT_EQ(checkCommand({"--repairs", list}), 2);
  EXPECT_EQ(checkCommand({"--", "--repair", list}), 2);  // two file names
  ::testing::internal::GetCapturedStderr();
  // None of the four refused calls may have touched the list, even those that name it correctly.
  EXPECT_EQ(testing::readFileBytes(dir / "LIST.PLD"), damaged);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(checkCommand({list, "--repair"}), 1);  // the cut record remains
  ::testing::internal::GetCapturedStdout();
  EXPECT_NE(testing::readFileBytes(dir / "LIST.PLD"), damaged);
}

TEST(CheckList, RepairRefusesWhatItCannotDoSafely) {
  const std::string damaged =
      testing::readFileBytes(std::filesystem::path(PELIDOR_FIXTURES) / "datafile" / "DAMAGED.PLD");
  struct Case {
    const char* what;
    // Sets up the folder for one case. It returns void because ASSERT_EQ, used for the pipe,
    // leaves its function with a plain return.
    std::function<void(const testing::TempDir&)> plant;
    int status;
  };
  const Case cases[] = {
      {"a clean list",
       [](const testing::TempDir& d) {
         testing::writeFileBytes(d / "LIST.PLD", pldFile(testing::header(0), {entry('B', "ACME")}));
       },
       0},
      {"a copy kept before",
       [&](const testing::TempDir& d) {
         testing::writeFileBytes(d / "LIST.PLD", damaged);
         testing::writeFileBytes(d / "LIST.BAK", "earlier");
       },
       1},
      {"not a list",
       [](const testing::TempDir& d) {
         testing::writeFileBytes(d / "LIST.PLD", std::string(300, 'x'));
       },
       1},
      {"a pipe",
       [](const testing::TempDir& d) { ASSERT_EQ(::mkfifo((d / "LIST.PLD").c_str(), 0666), 0); },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    c.plant(dir);
    // The names are taken before the command and compared after it, which shows that no copy and
    // no temporary file is left when nothing is repaired.
    std::vector<std::string> before = fileNamesIn(dir.path());
    std::string bytes;
    // Reading a pipe that nobody writes to would block the test, so its bytes stay empty and the
    // comparison of contents below is skipped.
    if (!std::string_view(c.what).starts_with("a pipe"))
      bytes = testing::readFileBytes(dir / "LIST.PLD");
    EXPECT_EQ(checkCommand({"--repair", (dir / "LIST.PLD").string()}), c.status);
    EXPECT_EQ(fileNamesIn(dir.path()), before);
    if (!bytes.empty()) {
      EXPECT_EQ(testing::readFileBytes(dir / "LIST.PLD"), bytes);
    }
  }

  // A list another program holds is left as it is.
  testing::TempDir dir;
  testing::writeFileBytes(dir / "LIST.PLD", damaged);
  platform::Drives drives;
  // Drive A: is mapped to the temporary folder so that the other program can open the same file
  // under its own kind of name.
  drives.folders[0] = dir.path().string();
  testing::OtherProgram holder(drives, "A:LIST.PLD");
  // Without the hold the repair would go through, and the failures below would say nothing about
  // locking.
  ASSERT_TRUE(holder.holds());
  EXPECT_EQ(checkCommand({"--repair", (dir / "LIST.PLD").string()}), 1);
  EXPECT_EQ(testing::readFileBytes(dir / "LIST.PLD"), damaged);
  EXPECT_EQ(fileNamesIn(dir.path()), std::vector<std::string>{"LIST.PLD"});
}

}  // namespace
}  // namespace pelidor::tools
