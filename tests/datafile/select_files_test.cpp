// SPDX-License-Identifier: GPL-3.0-or-later
// SELECT FILES on the headless console, with real files in temporary drive folders.
#include "datafile/select_files.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "datafile/list_file.h"
#include "datafile/other_program.h"
#include "datafile/write_protect.h"
#include "platform/keys.h"
#include "shell/texts.h"
#include "support/pld_fixture.h"
#include "support/test_program.h"

namespace pelidor::datafile {
namespace {

using pelidor::testing::fileNamesIn;

namespace fs = std::filesystem;
using platform::keys::kEsc;
using testing::FixtureEntry;
using testing::FixtureHeader;
using testing::TempDir;
using testing::TestProgram;
using testing::WriteProtect;

// The exact content of a description that was never entered: 55 NUL bytes, where an entered one is
// padded with spaces to the same 55. Comparing with this constant therefore tells "none" from a
// blank text.
const std::string kNul55(55, '\0');

// Builds entries whose cities are already in alphabetical order, so the bytes agree with a header
// that says CITY. The number of cities here is the 5 that the expected "CONTAINS 5 RECORDS" lines
// rely on; a sixth city would change them.
std::vector<std::string> fiveEntries() {
  std::vector<std::string> entries;
  for (const char* city : {"AUSTIN", "BOSTON", "CHICAGO", "DENVER", "EL PASO"}) {
    FixtureEntry e;
    e.name = std::string("SMITH!") + city;
    e.city = city;
    e.state = "TX";
    e.postalCode = "78701";
    entries.push_back(testing::entryBytes(e));
  }
  return entries;
}

// A data file with 5 entries, sorted by city, last updated 03-05-1990.
FixtureHeader citySorted() {
  // 03-05-1990 is also the date that a description change is expected to write. A test that must
  // see the date change has to start from another one, while a test that leaves it alone can
  // compare whole files without touching lastUpdate.
  FixtureHeader h;
  h.sortState = "CITY";
  h.lastUpdate = "03-05-1990";
  h.description = "CUSTOMERS";
  return h;
}

// Holds one program with its screen and drive A folder for the common case. Tests that need a
// second run from a clean start make their own TestProgram, because the screen, selection and
// files of this one carry over.
struct SelectFiles : ::testing::Test {
  TestProgram t;
  // A reference into t, so t must stay declared above it: members are initialised in the order of
  // their declaration.
  shell::Program& p = t.program();

  fs::path onA(const std::string& name) const { return t.driveA() / name; }
  void put(const std::string& name, const std::string& bytes) const {
    testing::writeFileBytes(onA(name), bytes);
  }
  // Types the keys and runs SELECT FILES until it returns or the keys run out.
  int select(std::string_view keys) {
    // Where the keys end decides what can be checked: the screen stays as it was when the program
    // asked for the next key. Most tests stop at a question on purpose by leaving out its answer.
    t.type(keys);
    return t.run(selectFiles);
  }
  // row() leaves out trailing spaces, so a row of spaces compares as empty. Where padding matters,
  // the tests read a fixed width with text() or give shows() the spaces.
  bool blank(int row) const { return t.row(row).empty(); }
};

// With no keys at all the run stops at the name prompt, which proves that the old selection is
// dropped before anything is answered.
TEST_F(SelectFiles, NamePrompt) {
  p.selectedFile = "A:OLD.PLD";
  select("");
  EXPECT_EQ(p.selectedFile, "");
  EXPECT_TRUE(t.shows(1, 1, "            "));  // the selection is cleared before the frame
  EXPECT_TRUE(t.shows(1, 33, " SELECT FILES "));
  EXPECT_EQ(t.bg(1, 33), p.colours.accent);
  EXPECT_TRUE(t.shows(4, 1, "ENTER NAME OF PELIDOR DATA FILE TO OPEN:      ________"));
  EXPECT_EQ(t.fg(4, 1), p.colours.text);
  EXPECT_EQ(t.row(6), "OR PRESS <ESC> TO LIST EXISTING FILES.");
}

TEST_F(SelectFiles, EmptyOrBlankNameSelectsNothing) {
  // Three typed spaces count as no name, just like a bare Enter: both lead to the footer, not to
  // the message about an invalid name.
  for (const char* answer : {"\r", "   \r"}) {
    TestProgram fresh;
    fresh.program().selectedFile = "A:OLD.PLD";
    fresh.type(answer);
    fresh.run(selectFiles);
    EXPECT_EQ(fresh.program().selectedFile, "") << answer;
    EXPECT_EQ(fresh.text(21, 1, 80), shell::ruleLine);
    EXPECT_TRUE(fresh.shows(22, 10, "TO SELECT FILE"));
    EXPECT_TRUE(fresh.shows(22, 55, "PRESS <S>"));
    EXPECT_TRUE(fresh.shows(23, 10, "TO RETURN TO MAIN MENU"));
    EXPECT_TRUE(fresh.shows(23, 55, "PRESS <ENTER>"));
  }
}

// No option number is typed, so the first Enter depends on the menu opening with SELECT FILES
// already chosen.
TEST_F(SelectFiles, EnterFromTheMenuAndBackLeavesOptionNineHighlighted) {
  t.type("\r\r\r");  // menu: SELECT FILES; no name; footer: back to the menu
  t.runMenu();
  EXPECT_TRUE(t.shows(6, 36, "MAIN MENU"));
  EXPECT_EQ(t.fg(16, 28), 14);
  EXPECT_EQ(p.selectedFile, "");
}

TEST_F(SelectFiles, NewFileIsReportedAndLeavesNothingOnTheDisk) {
  // The first Enter ends the name and the second accepts the drive A that is offered. The keys
  // then run out at the description prompt, so the empty folder is seen while the file is already
  // selected.
  select("clients\r\r");
  EXPECT_TRUE(t.shows(6, 1, "FILE `CLIENTS' IS ON DISK IN WHICH DRIVE?     A"));
  // An offered answer stands in colour 14 and a given one in colour 7. The same pair of colours
  // tells an open question from an answered one at the drive letter and at the Y/N answer in the
  // tests below.
  EXPECT_EQ(t.fg(6, 47), 7);
  EXPECT_TRUE(t.shows(1, 1, "A:CLIENTS.PLD       "));
  EXPECT_EQ(t.fg(1, 1), p.colours.accent);
  EXPECT_EQ(t.row(10),
            "File not found on disk in Drive A.  A new file will be created if a record");
  EXPECT_EQ(t.row(11), "is added.");
  EXPECT_TRUE(blank(12));
  EXPECT_EQ(t.row(13),
            "If a file description is entered, it will be used as the title for printed");
  EXPECT_EQ(t.row(14), "record lists.");
  EXPECT_EQ(t.fg(10, 1), 14);
  EXPECT_TRUE(blank(16));  // no question for a new file
  EXPECT_TRUE(t.shows(18, 1, "ENTER DESCRIPTION:    ____"));
  EXPECT_TRUE(fileNamesIn(t.driveA().path()).empty());
  EXPECT_EQ(p.selectedFile, "A:CLIENTS.PLD");
}

TEST_F(SelectFiles, NewFileDescriptionStaysInMemory) {
  // The typed text shows each step of the cleaning: the spaces at both ends and the trailing comma
  // go, the three spaces inside become one, and the letters become capitals. "MY LIST" has 7
  // characters, so 48 spaces fill it up to 55.
  select("clients\r\r  my   list, \r");
  EXPECT_TRUE(t.shows(18, 23, "MY LIST "));
  EXPECT_EQ(t.fg(18, 23), 7);
  std::string expected = "MY LIST";
  expected.resize(55, ' ');
  EXPECT_EQ(p.description, expected);
  EXPECT_TRUE(fileNamesIn(t.driveA().path()).empty());
  EXPECT_TRUE(t.shows(22, 10, "TO SELECT FILE"));
}

TEST_F(SelectFiles, NewFileWithoutDescription) {
  // Without this leftover the test could not tell a description that was cleared from one that was
  // simply never set.
  p.description = std::string(55, 'X');  // left over from an earlier file
  select("clients\r\r\r");
  EXPECT_EQ(p.description, kNul55);
  EXPECT_TRUE(t.shows(18, 23, "(NONE ENTERED)"));
  EXPECT_EQ(t.fg(18, 23), 14);
}

// A header that counts more records than the file holds: the report gives the records present
// and says in the alert colour, on the row below it, what the header counts.
TEST_F(SelectFiles, ADamagedCountIsReported) {
  std::string bytes = testing::pldFile(citySorted(), fiveEntries());
  // The stored number is that of the last record, and the header is record 1. Five entries would
  // make it 6; 22615 stands for 22614 entries, the number the damage line must show.
  testing::setLastRecord(bytes, 22615);
  put("CLIENTS.PLD", bytes);
  select("clients\r\r");
  EXPECT_TRUE(t.shows(10, 1, "`CLIENTS' FOUND  --   CUSTOMERS"));
  // Reads exactly 67 columns so that the padding counts: 22 spaces, 33 characters of text and 12
  // spaces. CITY is thus printed at 16 characters, the length of the longest sort states, such as
  // TELEPHONE NUMBER.
  EXPECT_EQ(t.text(12, 1, 67),
            std::string(22, ' ') + "CONTAINS 5 RECORDS SORTED BY CITY            ");
  EXPECT_EQ(t.row(13), std::string(22, ' ') + "LAST UPDATED ON MARCH 5, 1990");
  EXPECT_EQ(t.row(14), std::string(22, ' ') + "DAMAGED FILE: HEADER COUNTS 22614 RECORDS.");
  EXPECT_EQ(t.fg(14, 23), p.colours.alert);
  EXPECT_TRUE(blank(15));
  EXPECT_TRUE(t.shows(16, 1, "CHANGE DESCRIPTION? (Y/N) N"));
  EXPECT_EQ(t.fg(16, 1), p.colours.text);
  // Reporting the damage must not repair it: the wrong count is still in the file afterwards.
  EXPECT_EQ(testing::readFileBytes(onA("CLIENTS.PLD")), bytes);
}

TEST_F(SelectFiles, ExistingFileReport) {
  std::string bytes = testing::pldFile(citySorted(), fiveEntries());
  put("CLIENTS.PLD", bytes);
  select("clients\r\r");
  EXPECT_TRUE(t.shows(10, 1, "`CLIENTS' FOUND  --   CUSTOMERS"));
  EXPECT_EQ(t.fg(10, 1), p.colours.accent);
  EXPECT_TRUE(blank(11));
  EXPECT_EQ(t.text(12, 1, 67),
            std::string(22, ' ') + "CONTAINS 5 RECORDS SORTED BY CITY            ");
  EXPECT_EQ(t.row(13), std::string(22, ' ') + "LAST UPDATED ON MARCH 5, 1990");
  EXPECT_TRUE(t.shows(16, 1, "CHANGE DESCRIPTION? (Y/N) N"));
  EXPECT_EQ(t.fg(16, 27), 14);
  // The description in memory is always compared at its full 55 characters, here 9 letters and 46
  // spaces.
  EXPECT_EQ(p.description, "CUSTOMERS" + std::string(46, ' '));

  // The first run stopped with the question open and N offered. This one answers it with a single
  // key, without Enter, and must reach the footer with the file unchanged and still selected.
  TestProgram again;
  testing::writeFileBytes(again.driveA() / "CLIENTS.PLD", bytes);
  again.type("clients\r\rn");
  again.run(selectFiles);
  EXPECT_TRUE(again.shows(16, 27, "N"));
  EXPECT_EQ(again.fg(16, 27), 7);
  EXPECT_TRUE(again.shows(22, 10, "TO SELECT FILE"));
  EXPECT_EQ(testing::readFileBytes(again.driveA() / "CLIENTS.PLD"), bytes);
  EXPECT_EQ(again.program().selectedFile, "A:CLIENTS.PLD");
}

TEST_F(SelectFiles, SortStateAndDateInTheReport) {
  // The expected rows are given without their indent of 22 spaces, which the loop adds. They need
  // no padding after a short sort state, since row() drops it.
  struct Case {
    std::string sortState;  // empty: unsorted
    std::string date;
    std::string row12;
    std::string row13;
  };
  // Dates are stored month first, and the day loses its leading zero: 01-01-2000 becomes JANUARY
  // 1, 2000. The last three cases try the month just above the range, just below it, and one that
  // is not a number.
  const Case cases[] = {
      {"", "12-25-1989", "CONTAINS 5 RECORDS UNSORTED", "LAST UPDATED ON DECEMBER 25, 1989"},
      {"TELEPHONE NUMBER", "01-01-2000", "CONTAINS 5 RECORDS SORTED BY TELEPHONE NUMBER",
       "LAST UPDATED ON JANUARY 1, 2000"},
      {"NAME: BUS.,PERS.", "10-10-1991", "CONTAINS 5 RECORDS SORTED BY NAME: BUS.,PERS.",
       "LAST UPDATED ON OCTOBER 10, 1991"},
      // A month outside 01-12 is shown as the date is stored.
      {"NAME", "13-05-1990", "CONTAINS 5 RECORDS SORTED BY NAME", "LAST UPDATED ON 13-05-1990"},
      {"NAME", "00-05-1990", "CONTAINS 5 RECORDS SORTED BY NAME", "LAST UPDATED ON 00-05-1990"},
      {"NAME", "A1/05/1990", "CONTAINS 5 RECORDS SORTED BY NAME", "LAST UPDATED ON A1/05/1990"},
  };
  for (const Case& c : cases) {
    TestProgram one;
    FixtureHeader h = citySorted();
    h.sortState = c.sortState;
    h.lastUpdate = c.date;
    testing::writeFileBytes(one.driveA() / "CLIENTS.PLD", testing::pldFile(h, fiveEntries()));
    one.type("clients\r\r");
    one.run(selectFiles);
    EXPECT_EQ(one.row(12), std::string(22, ' ') + c.row12) << c.date;
    EXPECT_EQ(one.row(13), std::string(22, ' ') + c.row13) << c.date;
  }
}

TEST_F(SelectFiles, FileWithoutDescriptionAsksForOneAtOnce) {
  FixtureHeader h = citySorted();
  // No description at all, which is what makes the program skip the Y/N question. The third Enter
  // below therefore answers the description prompt itself.
  h.description.reset();
  std::string bytes = testing::pldFile(h, fiveEntries());
  put("CLIENTS.PLD", bytes);
  select("clients\r\r\r");
  EXPECT_TRUE(blank(16));
  EXPECT_TRUE(t.shows(18, 1, "ENTER DESCRIPTION:"));
  EXPECT_TRUE(t.shows(18, 23, "(NONE ENTERED)"));
  EXPECT_EQ(testing::readFileBytes(onA("CLIENTS.PLD")), bytes);
}

TEST_F(SelectFiles, NewDescriptionIsCleanedAndWrittenWithTodaysDate) {
  FixtureHeader h = citySorted();
  // The date and the program tag both start out different from what is expected afterwards, so the
  // test sees that a new description renews them too. A tag with an older number is still accepted
  // as the program's own.
  h.lastUpdate = "11-30-1989";
  h.programTag = "PELIDOR 3.10";
  std::vector<std::string> entries = fiveEntries();
  put("CLIENTS.PLD", testing::pldFile(h, entries));
  select("clients\r\ry  my   list, \r");
  EXPECT_TRUE(t.shows(16, 27, "Y"));
  EXPECT_TRUE(t.shows(18, 23, "MY LIST "));
  // The expected header is a copy with three fields changed, and the whole file is compared. Any
  // other header byte or any entry touched by the write would fail the test.
  FixtureHeader want = h;
  want.description = "MY LIST";
  want.lastUpdate = "03-05-1990";
  want.programTag = "PELIDOR 3.21";
  EXPECT_EQ(testing::readFileBytes(onA("CLIENTS.PLD")), testing::pldFile(want, entries));
}

TEST_F(SelectFiles, DescriptionLeftAsItWas) {
  // Esc, a bare Enter, and spaces only (kept as typed, so they begin with a space) store
  // nothing and show the description the file has.
  for (std::string answer : {std::string(kEsc), std::string("\r"), std::string("   \r")}) {
    TestProgram one;
    std::string bytes = testing::pldFile(citySorted(), fiveEntries());
    testing::writeFileBytes(one.driveA() / "CLIENTS.PLD", bytes);
    // The answer follows the y directly, because the Y/N question takes one key. An Enter put
    // between them would already answer the description prompt.
    one.type("clients\r\ry" + answer);
    one.run(selectFiles);
    EXPECT_EQ(testing::readFileBytes(one.driveA() / "CLIENTS.PLD"), bytes);
    EXPECT_TRUE(one.shows(18, 23, "CUSTOMERS "));
    EXPECT_TRUE(one.shows(22, 10, "TO SELECT FILE"));
  }
}

TEST_F(SelectFiles, ForeignFilesAreRefusedAndLeftUntouched) {
  FixtureHeader foreign = citySorted();
  foreign.programTag = "OTHER LISTER";
  // Ten NUL bytes in place of the date make the file foreign even though its program tag is right.
  FixtureHeader noDate = citySorted();
  noDate.lastUpdate = std::string(10, '\0');
  // A text shorter than a header: the NULs read past its end would pass for an unwritten tag.
  const std::string note = "Minutes of the meeting, 12 March.\r\nNothing to report.\r\n";
  // The last case is a proper header cut to 127 bytes, one short of the 128 of a record. Even a
  // header with the right tag and date is refused unless it is whole.
  for (const std::string& bytes :
       {testing::pldFile(foreign, fiveEntries()), testing::pldFile(noDate, {}), note,
        testing::pldFile(citySorted(), {}).substr(0, 127)}) {
    TestProgram one;
    testing::writeFileBytes(one.driveA() / "CLIENTS.PLD", bytes);
    one.type("clients\r\r");
    one.run(selectFiles);
    EXPECT_EQ(one.row(10), "CLIENTS found.  File is not a PELIDOR data file.  Operation aborted.");
    EXPECT_EQ(one.fg(10, 1), one.program().colours.alert);
    EXPECT_EQ(one.program().selectedFile, "");
    EXPECT_TRUE(one.shows(22, 10, "TO SELECT FILE"));
    EXPECT_EQ(testing::readFileBytes(one.driveA() / "CLIENTS.PLD"), bytes);
  }
}

TEST_F(SelectFiles, NamesOnTheDiskMatchInAnyCase) {
  std::string bytes = testing::pldFile(citySorted(), fiveEntries());
  put("clients.pld", bytes);
  select("Clients\r\r");
  EXPECT_TRUE(t.shows(10, 1, "`CLIENTS' FOUND  --"));
  // On a disk that tells capitals from small letters, opening the typed name as it stands would
  // have made a second file, CLIENTS.PLD, beside this one.
  EXPECT_EQ(fileNamesIn(t.driveA().path()), std::vector<std::string>{"clients.pld"});
}

TEST_F(SelectFiles, InvalidNameIsReportedAndAskedAgain) {
  // The dot is one of the forbidden characters, so "a.b" is not taken as a name with an extension.
  // The check comes before the drive question: one Enter is enough to bring up the message.
  select("a.b\r");
  EXPECT_EQ(t.row(8), "File name entered, `A.B', is invalid.");
  EXPECT_TRUE(blank(9));
  EXPECT_EQ(t.row(10),
            "File name must begin with an English alphabet character, must not exceed 8");
  EXPECT_EQ(t.row(11), "characters, and must not contain  * + = / . , ; : - ? \" [ ]  or spaces.");
  EXPECT_EQ(t.fg(8, 1), p.colours.alert);
  EXPECT_TRUE(t.shows(4, 47, "________"));  // asked again
  EXPECT_EQ(t.row(6), "OR PRESS <ESC> TO LIST EXISTING FILES.");
}

TEST_F(SelectFiles, ListingShowsTheDataFilesAndTheNameIsAskedBelowIt) {
  put("CLIENTS.PLD", testing::pldFile(citySorted(), fiveEntries()));
  put("notes.pld", testing::pldFile(citySorted(), {}));
  put("readme.txt", "x");
  // Esc alone stops at the drive question of the listing. The second program below answers it and
  // goes on to the listing itself.
  select(kEsc);
  EXPECT_TRUE(t.shows(4, 47, "        "));
  EXPECT_TRUE(t.shows(6, 1, "LIST DATA FILES ON DISK IN WHICH DRIVE?       A"));
  EXPECT_EQ(t.fg(6, 47), 14);

  TestProgram one;
  testing::writeFileBytes(one.driveA() / "CLIENTS.PLD", testing::readFileBytes(onA("CLIENTS.PLD")));
  testing::writeFileBytes(one.driveA() / "notes.pld", testing::readFileBytes(onA("notes.pld")));
  one.type(kEsc + "\r");
  one.run(selectFiles);
  EXPECT_EQ(one.row(6), "DATA FILES ON DISK IN DRIVE A:");
  EXPECT_TRUE(one.row(7).empty());
  EXPECT_EQ(one.row(8), "A:\\");
  // Names are listed in capitals whatever their case on the disk. Each is padded to 8 characters
  // before its extension and followed by 4 spaces, so a column is 16 wide.
  EXPECT_EQ(one.row(9), "CLIENTS .PLD    NOTES   .PLD");
  EXPECT_EQ(one.fg(9, 1), 14);
  // Only the end of the row is compared, since the number of free bytes depends on the disk the
  // test runs on.
  EXPECT_TRUE(one.row(10).ends_with(" Bytes free")) << one.rowUtf8(10);
  EXPECT_TRUE(one.shows(4, 47, "________"));  // the name is asked with the listing in view

  // Starts SELECT FILES again on the same program, with the listing still on the screen. The blank
  // row 7 and the report on row 10 show that the listing is cleared before the report is written.
  one.type("notes\r\r");
  one.run(selectFiles);
  EXPECT_TRUE(one.row(7).empty());
  EXPECT_TRUE(one.shows(10, 1, "`NOTES' FOUND  --"));
  // A list with a header and no entries still counts as found, and keeps its sort state in the
  // report. A stored last record of 0 is another matter: with no entry present, that one is
  // treated as new.
  EXPECT_TRUE(one.shows(12, 23, "CONTAINS 0 RECORDS SORTED BY CITY"));
}

TEST_F(SelectFiles, ListingADriveWithoutDataFiles) {
  TempDir driveB;
  t.mapDrive('B', driveB.path());
  // The letter answers the drive question without Enter. The question then returns with A offered
  // again, not the B that was just tried.
  select(kEsc + "b");
  EXPECT_EQ(t.row(8), "B:\\");
  EXPECT_EQ(t.row(9),
            "No PELIDOR files found on disk in Drive B.  Select another drive or, to exit");
  EXPECT_EQ(t.row(10), "list function, press <ESC> or <SPACE BAR>.");
  EXPECT_EQ(t.fg(9, 1), 14);
  EXPECT_EQ(t.fg(10, 1), 14);
  EXPECT_TRUE(t.shows(6, 1, "LIST DATA FILES ON DISK IN WHICH DRIVE?       A"));  // asked again

  TestProgram one;
  one.mapDrive('B', driveB.path());
  one.type(kEsc + "b" + kEsc);
  one.run(selectFiles);
  EXPECT_EQ(one.row(6), "OR PRESS <ESC> TO LIST EXISTING FILES.");  // the name prompt again
  // These rows held the drive heading and the message; leaving the question must clear them, or
  // they would stand under the name prompt.
  for (int row = 7; row <= 10; ++row) EXPECT_TRUE(one.row(row).empty()) << row;
  EXPECT_TRUE(one.shows(4, 47, "________"));
}

TEST_F(SelectFiles, ListingADriveThatIsNotReady) {
  select(kEsc + "kc");  // K is no drive: a beep
  EXPECT_EQ(t.terminal().beeps, 1);
  EXPECT_EQ(t.row(8),
            "Drive C is not available or disk is not ready. Select another drive or, to exit");
  // A drive that is not ready has no "C:\" heading, so its message starts on row 8 and in the
  // alert colour. A ready drive without data files has its heading there and its message one row
  // lower, in colour 14.
  EXPECT_EQ(t.row(9), "list function, press <ESC> or <SPACE BAR>.");
  EXPECT_EQ(t.fg(8, 1), p.colours.alert);
  EXPECT_EQ(t.fg(9, 1), p.colours.alert);

  TestProgram one;
  one.type(kEsc + "c ");  // the space bar leaves the question too
  one.run(selectFiles);
  EXPECT_EQ(one.row(6), "OR PRESS <ESC> TO LIST EXISTING FILES.");
  for (int row = 7; row <= 10; ++row) EXPECT_TRUE(one.row(row).empty()) << row;
}

TEST_F(SelectFiles, DriveNotReadyWhenLookingForTheFile) {
  // The same failure as in the listing, but reached from the question about the file's drive, and
  // with its own wording: here leaving the question leads back to the name.
  select("clients\rb");
  EXPECT_EQ(t.row(8),
            "Drive B is not available or disk is not ready.  Select another drive, or insert");
  EXPECT_EQ(t.row(9),
            "disk and close drive door, or press <ESC> or <SPACE BAR> to reenter filename.");
  EXPECT_EQ(t.fg(8, 1), p.colours.alert);
  EXPECT_TRUE(t.shows(6, 1, "FILE `CLIENTS' IS ON DISK IN WHICH DRIVE?     A"));
  EXPECT_EQ(t.fg(6, 47), 14);  // asked again

  // Leaving the drive question and then the name prompt selects nothing.
  TestProgram one;
  one.type("clients\rb" + kEsc + "\r");
  one.run(selectFiles);
  EXPECT_EQ(one.program().selectedFile, "");
  EXPECT_TRUE(one.shows(22, 10, "TO SELECT FILE"));

  // Another drive then works, and the message is gone.
  TestProgram two;
  two.type("clients\rba");
  two.run(selectFiles);
  EXPECT_TRUE(two.row(8).empty());
  EXPECT_TRUE(two.row(9).empty());
  EXPECT_TRUE(two.shows(10, 1, "File not found on disk in Drive A."));
}

TEST_F(SelectFiles, WriteProtectedDiskRefusesANewFile) {
  WriteProtect protect(t.driveA().path());
  // Where the protection does not take hold, the new file could be created and the expected
  // message would never come, so the test is skipped and does not fail.
  if (!protect.active()) GTEST_SKIP() << "cannot write-protect a folder here";
  select("clients\r\r");
  EXPECT_EQ(t.row(8),
            "Disk is write-protected.  Remove the write-protect tape.  Press any key when");
  EXPECT_EQ(t.row(9), "ready, or press <ESC> to abort.");
  EXPECT_EQ(t.fg(8, 1), p.colours.alert);

  // A key tries the open again; Esc returns to the drive question.
  TestProgram one;
  WriteProtect protectOne(one.driveA().path());
  // The x tries again while the folder is still protected, so the message returns and Esc answers
  // that second one. What remains is the drive question with its message rows cleared.
  one.type("clients\r\rx" + kEsc);
  one.run(selectFiles);
  EXPECT_TRUE(one.row(8).empty());
  EXPECT_TRUE(one.row(9).empty());
  EXPECT_TRUE(one.shows(6, 1, "FILE `CLIENTS' IS ON DISK IN WHICH DRIVE?     A"));
  EXPECT_EQ(one.fg(6, 47), 14);
  EXPECT_TRUE(fileNamesIn(one.driveA().path()).empty());
}

TEST_F(SelectFiles, NewFileAfterTheWriteProtectionIsRemoved) {
  WriteProtect protect(t.driveA().path());
  if (!protect.active()) GTEST_SKIP() << "cannot write-protect a folder here";
  // The hook runs before the program acts on the key, so the retry that x asks for already finds
  // the folder writable.
  t.onKey("x", [&] { protect.restore(); });
  select("clients\r\rx");
  EXPECT_TRUE(t.row(8).empty());
  EXPECT_TRUE(t.shows(10, 1, "File not found on disk in Drive A."));
  EXPECT_TRUE(fileNamesIn(t.driveA().path()).empty());  // the created file is removed again
}

TEST_F(SelectFiles, DescriptionOnAWriteProtectedDisk) {
  std::string bytes = testing::pldFile(citySorted(), fiveEntries());
  put("CLIENTS.PLD", bytes);
  // Here the file is protected and not its folder: the list can be found and read, and the trouble
  // starts only when the description is written.
  WriteProtect protect(onA("CLIENTS.PLD"));
  if (!protect.active()) GTEST_SKIP() << "cannot write-protect a file here";
  // The file opens for reading; the description cannot be written, and Esc gives it up.
  select("clients\r\ryNEW TITLE\r");
  EXPECT_TRUE(t.shows(10, 1, "`CLIENTS' FOUND  --"));
  EXPECT_EQ(t.row(8),
            "Disk is write-protected.  Remove the write-protect tape.  Press any key when");
  EXPECT_EQ(t.row(9), "ready, or press <ESC> to abort.");

  TestProgram one;
  testing::writeFileBytes(one.driveA() / "CLIENTS.PLD", bytes);
  WriteProtect protectOne(one.driveA() / "CLIENTS.PLD");
  one.type("clients\r\ryNEW TITLE\r" + kEsc);
  one.run(selectFiles);
  EXPECT_TRUE(one.row(8).empty());
  EXPECT_TRUE(one.shows(18, 23, "CUSTOMERS "));
  // Giving up must also restore the description in memory; otherwise the program would go on with
  // NEW TITLE while the file says CUSTOMERS.
  EXPECT_EQ(one.program().description, "CUSTOMERS" + std::string(46, ' '));
  EXPECT_TRUE(one.shows(22, 10, "TO SELECT FILE"));
  protectOne.restore();
  EXPECT_EQ(testing::readFileBytes(one.driveA() / "CLIENTS.PLD"), bytes);

  // Removing the protection and pressing a key writes the description.
  TestProgram two;
  testing::writeFileBytes(two.driveA() / "CLIENTS.PLD", bytes);
  WriteProtect protectTwo(two.driveA() / "CLIENTS.PLD");
  two.onKey("x", [&] { protectTwo.restore(); });
  two.type("clients\r\ryNEW TITLE\rx");
  two.run(selectFiles);
  EXPECT_TRUE(two.shows(18, 23, "NEW TITLE "));
  EXPECT_TRUE(two.shows(22, 10, "TO SELECT FILE"));
  // Only the description differs from the original header, because the date written by the change
  // is the one citySorted() already has.
  FixtureHeader want = citySorted();
  want.description = "NEW TITLE";
  EXPECT_EQ(testing::readFileBytes(two.driveA() / "CLIENTS.PLD"),
            testing::pldFile(want, fiveEntries()));
}

TEST_F(SelectFiles, AListInUseByAnotherProgramKeepsItsDescription) {
  std::string bytes = testing::pldFile(citySorted(), fiveEntries());
  put("CLIENTS.PLD", bytes);
  // Takes the lock in a real child process and keeps it until the end of the test, so the whole
  // SELECT FILES run meets a held list.
  testing::OtherProgram other(p.platform.drives, "A:CLIENTS.PLD");
  ASSERT_TRUE(other.holds());
  select("clients\r\ryNEW TITLE\r");
  EXPECT_TRUE(t.shows(10, 1, "`CLIENTS' FOUND  --"));  // reading it is no harm
  EXPECT_EQ(t.row(8), "`CLIENTS' is in use by another PELIDOR.  The description was not changed.");
  EXPECT_EQ(t.fg(8, 1), p.colours.alert);
  EXPECT_TRUE(t.shows(18, 23, "CUSTOMERS "));
  EXPECT_EQ(p.description, "CUSTOMERS" + std::string(46, ' '));
  EXPECT_EQ(p.selectedFile, "A:CLIENTS.PLD");
  // No key was typed after the description, so reaching the footer shows that this message, unlike
  // the one for write protection, does not wait for an answer.
  EXPECT_TRUE(t.shows(22, 10, "TO SELECT FILE"));
  EXPECT_EQ(testing::readFileBytes(onA("CLIENTS.PLD")), bytes);
}

// While the description is asked for, the list is open here and held; at the footer it is
// closed and free again.
TEST_F(SelectFiles, TheListIsHeldWhileItIsOpen) {
  put("CLIENTS.PLD", testing::pldFile(citySorted(), fiveEntries()));
  // Each probe is a short-lived child that tries for the lock at the moment its key is read: 'U'
  // if the list is held, 'H' if the child could take it. The child ends with the statement that
  // made it, so a lock it got does not stay in the program's way.
  char atQuestion = '?', atFooter = '?';
  t.onKey("y",
          [&] { atQuestion = testing::OtherProgram(p.platform.drives, "A:CLIENTS.PLD").state(); });
  t.onKey("x",
          [&] { atFooter = testing::OtherProgram(p.platform.drives, "A:CLIENTS.PLD").state(); });
  // The x comes at the footer and serves only to set off the second probe, once the description is
  // written and the list closed.
  select("clients\r\ryNEW TITLE\rx");
  EXPECT_EQ(atQuestion, 'U');
  EXPECT_EQ(atFooter, 'H');
  EXPECT_TRUE(t.shows(18, 23, "NEW TITLE "));
}

TEST_F(SelectFiles, ExistingFileWithNoEntriesCountedIsKeptAsItIs) {
  // A count of 0 (or below) with entries present is damage, never a new list: the entries
  // present are reported, the damaged count in red below them, and the list stays as it is.
  for (int stored : {0, -1}) {
    SCOPED_TRACE(stored);
    TestProgram u;
    FixtureHeader h = citySorted();
    h.lastRecord = stored;
    // The header and the two entries are joined by hand, so that the entries stand behind a count
    // that denies them.
    std::string bytes = testing::headerBytes(h) + fiveEntries()[0] + fiveEntries()[1];
    testing::writeFileBytes(u.driveA() / "CLIENTS.PLD", bytes);
    u.type("clients\r\r\r");
    u.run(selectFiles);
    EXPECT_TRUE(u.shows(10, 1, "`CLIENTS' FOUND  --"));
    EXPECT_TRUE(u.shows(12, 23, "CONTAINS 2 RECORDS SORTED BY CITY"));
    // Both stored values are reported as 0. Taking off the header record would give -1 and -2, and
    // a negative number of records is never shown.
    EXPECT_TRUE(u.shows(14, 23, "DAMAGED FILE: HEADER COUNTS 0 RECORDS."));
    EXPECT_EQ(u.fg(14, 23), u.program().colours.alert);
    EXPECT_EQ(testing::readFileBytes(u.driveA() / "CLIENTS.PLD"), bytes);
    EXPECT_EQ(u.program().selectedFile, "A:CLIENTS.PLD");
  }

  // A count of 0 with no entry present is kept as it is, like a new list.
  FixtureHeader h = citySorted();
  h.lastRecord = 0;
  std::string bytes = testing::headerBytes(h);
  put("CLIENTS.PLD", bytes);
  // Unlike a name with nothing on the disk, this file has a description in its header, so the Y/N
  // question is asked. LATER is then kept in memory only, with 50 spaces after it, and the file
  // keeps its old bytes.
  select("clients\r\ryLATER\r");
  EXPECT_TRUE(t.shows(10, 1, "File not found on disk in Drive A.  A new file will be created"));
  EXPECT_TRUE(t.shows(16, 1, "CHANGE DESCRIPTION? (Y/N) Y"));
  EXPECT_TRUE(t.shows(18, 23, "LATER "));
  EXPECT_EQ(p.description, "LATER" + std::string(50, ' '));
  EXPECT_EQ(testing::readFileBytes(onA("CLIENTS.PLD")), bytes);
  EXPECT_EQ(p.selectedFile, "A:CLIENTS.PLD");

  // A file of 0 bytes, left by a program stopped before it wrote anything there, the same.
  TestProgram empty;
  // An empty file is taken as a new list, although one of 127 bytes is refused as foreign: only a
  // file with something in it can be somebody else's.
  testing::writeFileBytes(empty.driveA() / "CLIENTS.PLD", "");
  empty.type("clients\r\r");
  empty.run(selectFiles);
  EXPECT_TRUE(empty.shows(10, 1, "File not found on disk in Drive A.  A new file will be created"));
  EXPECT_EQ(empty.program().selectedFile, "A:CLIENTS.PLD");
  // The file was there before the run, so it must stay. Only a file the program itself made while
  // looking is removed again.
  EXPECT_TRUE(fs::exists(empty.driveA() / "CLIENTS.PLD"));
}

// Whatever stands at a list's name that is no regular file is refused at once with the
// not-a-data-file line; nothing is waited on, nothing is created, the program goes on.
TEST_F(SelectFiles, ANameThatIsNoRegularFileIsRefused) {
  struct Case {
    const char* what;
    // Puts one kind of obstacle at the given path. It returns void, as ASSERT_EQ inside a lambda
    // requires.
    std::function<void(const fs::path&)> plant;
  };
  // Each kind goes wrong in its own way if it is simply opened. A pipe without a writer can block
  // the open, /dev/null reads like an empty file and so like a new list, and a dangling link may
  // create its target when opened for creation.
  const Case cases[] = {
      {"folder", [](const fs::path& at) { fs::create_directory(at); }},
      {"pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); }},
      {"link to a device", [](const fs::path& at) { fs::create_symlink("/dev/null", at); }},
      {"dangling link", [](const fs::path& at) { fs::create_symlink("/nonexistent/X.PLD", at); }},
      {"link to itself", [](const fs::path& at) { fs::create_symlink(at.filename(), at); }},
      {"link to a folder",
       [](const fs::path& at) {
         fs::create_directory(at.parent_path() / "sub");
         fs::create_directory_symlink(at.parent_path() / "sub", at);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram one;
    c.plant(one.driveA() / "CLIENTS.PLD");
    // Taken after the obstacle is planted, because the link to a folder adds a second name, "sub".
    // The comparison at the end then covers just what the program did.
    std::vector<std::string> before = fileNamesIn(one.driveA().path());
    one.type("clients\r\r");
    // 129 is the result when the keys run out at a prompt. A result of -1 would mean that
    // selectFiles had returned.
    EXPECT_EQ(one.run(selectFiles), 129);  // waits at the footer: the program goes on
    EXPECT_EQ(one.row(10), "CLIENTS found.  File is not a PELIDOR data file.  Operation aborted.");
    EXPECT_EQ(one.fg(10, 1), one.program().colours.alert);
    EXPECT_EQ(one.program().selectedFile, "");
    EXPECT_TRUE(one.shows(22, 10, "TO SELECT FILE"));
    EXPECT_EQ(fileNamesIn(one.driveA().path()), before);
  }
}

TEST_F(SelectFiles, FooterSStartsAgainWithNothingSelected) {
  // The third Enter leaves the description empty, and the s is then taken by the footer without
  // Enter.
  select("clients\r\r\rs");
  EXPECT_EQ(p.selectedFile, "");
  EXPECT_TRUE(t.shows(1, 1, "             "));
  EXPECT_TRUE(t.shows(4, 47, "________"));
  EXPECT_TRUE(blank(10));
}

TEST_F(SelectFiles, TheSelectedNewFileIsCreatedOnlyByARecordCommand) {
  // SELECT FILES, then DISPLAY RECORDS (here a command that writes nothing) leaves no file;
  // a command that writes the header leaves the file.
  t.program().commands.records[6] = [](shell::Program&) {};
  // A last record of 1 describes a list that is a header and nothing else. Writing it is the least
  // a command can do to make the file real.
  t.program().commands.records[1] = [](shell::Program& q) {
    ListFile& file = openFile(q);
    record::putLastRecord(file.buffer, 1);
    writeRecord(q, file, 1);
  };
  // In order: Enter opens SELECT FILES, the name and its drive follow, an empty description, Enter
  // at the footer returns to the menu, and 6 with Enter runs the command set above.
  t.type("\rclients\r\r\r\r6\r");
  t.runMenu();
  EXPECT_TRUE(fileNamesIn(t.driveA().path()).empty());
  TestProgram one;
  // The same command as above in a program of its own, so that the file found at the end can only
  // come from this run. The keys differ only in the option chosen.
  one.program().commands.records[1] = t.program().commands.records[1];
  one.type("\rclients\r\r\r\r1\r");
  one.runMenu();
  EXPECT_EQ(fileNamesIn(one.driveA().path()), std::vector<std::string>{"CLIENTS.PLD"});
}

}  // namespace
}  // namespace pelidor::datafile
