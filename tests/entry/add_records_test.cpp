// SPDX-License-Identifier: GPL-3.0-or-later
// ADD RECORDS: the bytes it writes, the header after every record and at the end, the choices
// after each record, the default-data screen, and a file that cannot take another record.
#include "entry/add_records.h"

#include <gtest/gtest.h>

#include "entry/record_commands.h"
#include "platform/keys.h"
#include "support/pld_fixture.h"
#include "support/test_program.h"

namespace pelidor::entry {
namespace {

using ::pelidor::platform::keys::kEsc;
using testing::entryBytes;
using testing::FixtureEntry;
using testing::FixtureHeader;
using testing::pldFile;
using testing::readFileBytes;
using testing::TestProgram;
using testing::writeFileBytes;

const std::string kDefaults = "SACRAMENTO\rca\r95814\r916\r\r";
const std::string kNoDefaults = "\r\r\r\r";

// Three records, each ending with the Enter that stores it: a personal name with title and
// suffix taking the defaults, a business, and a Canadian business (the mode carries over).
const std::string kRecordKeys[] = {
    "DR. JOHN A. SMITH JR.\r\rP.O. BOX 7\r\r\r\r5551234\r\r\r",
    "b\rACME TOOLS\rSALES DEPT\r12 MAIN ST\rFRESNO\r\r93721\r5595550000\rB-7\r\r",
    "NORTHERN WIDGETS\r\r1 BAY ST\rTORONTO\ron\rm5j2n8\r4165551234\r\r\r",
};
const std::string kThreeRecords = kRecordKeys[0] + kRecordKeys[1] + kRecordKeys[2];
const std::string kThreeStored[] = {
    entryBytes({'P', "SMITH!JOHN!A.!JR.!DR.", "", "PO BOX 7", "SACRAMENTO", "CA", "95814",
                "9165551234", ""}),
    entryBytes({'B', "ACME TOOLS", "SALES DEPT", "12 MAIN ST", "FRESNO", "CA", "93721",
                "5595550000", "B-7"}),
    entryBytes(
        {'B', "NORTHERN WIDGETS", "", "1 BAY ST", "TORONTO", "ON", "M5J2N8", "4165551234", ""}),
};

std::string padded55(std::string_view text) {
  std::string out(text);
  out.resize(55, ' ');
  return out;
}

// A file of two entries, sorted by city, last updated long ago.
std::string sortedFile() {
  FixtureHeader h;
  h.sortState = "CITY";
  h.lastUpdate = "01-02-1989";
  h.description = "CLIENTS";
  return pldFile(h, {entryBytes({'B', "ACME", "", "", "FRESNO", "CA", "", "", ""}),
                     entryBytes({'B', "ZENITH", "", "", "OAKLAND", "CA", "", "", ""})});
}

TEST(AddRecords, NewFileOfThreeRecords) {
  TestProgram t;
  t.type(kDefaults + kThreeRecords + "\r");  // the empty name ends the run; the summary waits
  EXPECT_EQ(runCommand(t, addRecords), 129);
  EXPECT_TRUE(t.shows(21, 18, "RECORDS ADDED: 3   TOTAL RECORDS IN FILE: 3 "));
  EXPECT_EQ(t.fg(21, 18), t.program().colours.accent);
  EXPECT_TRUE(t.shows(23, 10, "TO CONTINUE ADDING RECORDS"));
  EXPECT_TRUE(t.shows(23, 55, "PRESS <C>"));

  TestProgram u;
  u.type(kDefaults + kThreeRecords + "\r\r");
  EXPECT_EQ(runCommand(u, addRecords), -1);
  FixtureHeader h;  // unsorted, today, no description
  std::vector<std::string> entries(std::begin(kThreeStored), std::end(kThreeStored));
  EXPECT_EQ(readFileBytes(listPath(u)), pldFile(h, entries));
}

TEST(AddRecords, HeaderAtTheEnd) {
  struct Case {
    const char* what;
    bool existing;
    std::string keys;
    std::string expected;
  };
  FixtureHeader kept;  // an existing file's header when nothing was stored or changed
  kept.sortState = "CITY";
  kept.lastUpdate = "01-02-1989";
  kept.description = "CLIENTS";
  FixtureHeader changed = kept;  // after a record was stored
  changed.sortState = "";
  changed.lastUpdate = "03-05-1990";
  std::string acme = entryBytes({'B', "ACME", "", "", "FRESNO", "CA", "", "", ""});
  std::string zenith = entryBytes({'B', "ZENITH", "", "", "OAKLAND", "CA", "", "", ""});
  std::string jane = entryBytes({'P', "DOE!JANE!!!", "", "", "", "", "", "", ""});
  const Case cases[] = {
      {"new file, nothing stored", false, kNoDefaults + "\r\r", pldFile(FixtureHeader{}, {})},
      {"nothing stored", true, kNoDefaults + "\r\r", pldFile(kept, {acme, zenith})},
      {"one stored", true, kNoDefaults + "JANE DOE\r" + std::string(8, '\r') + "\r\r",
       pldFile(changed, {acme, zenith, jane})},
      {"dropped with S", true, kNoDefaults + "JANE DOE\r" + std::string(7, '\r') + "S\r",
       pldFile(kept, {acme, zenith})},
      // Correcting marks the file modified even when the record is then dropped.
      {"corrected, then dropped", true,
       kNoDefaults + "JANE DOE\r" + std::string(7, '\r') + "C" + std::string(8, '\r') + "S\r",
       pldFile(
           [&] {
             FixtureHeader h = kept;
             h.lastUpdate = "03-05-1990";
             return h;
           }(),
           {acme, zenith})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t;
    if (c.existing) writeFileBytes(listPath(t), sortedFile());
    t.type(c.keys);
    ASSERT_EQ(runCommand(t, addRecords, padded55("CLIENTS")), -1);
    std::string want = c.expected;
    if (!c.existing) want.replace(29, 55, padded55("CLIENTS"));  // the held description
    EXPECT_EQ(readFileBytes(listPath(t)), want);
  }
}

TEST(AddRecords, EveryStoredRecordIsCountedWhateverStopsTheProgram) {
  // The program is stopped dead before each key in turn; the keys before it always include
  // the Enter of every record counted.
  std::string keys = kDefaults;
  std::vector<std::size_t> stores;  // where the Enter that stores each record is
  for (const std::string& record : kRecordKeys) {
    keys += record;
    stores.push_back(keys.size() - 1);
  }
  keys += "\r\r";

  for (int cut = 0; cut <= static_cast<int>(keys.size()); ++cut) {
    SCOPED_TRACE(cut);
    TestProgram t;
    t.type(keys);
    cutAfter(t, cut);
    bool cutOff = false;
    try {
      runCommand(t, addRecords);
    } catch (const PowerCut&) {
      cutOff = true;
    }
    int stored = 0;
    for (std::size_t s : stores) stored += static_cast<std::size_t>(cut) > s ? 1 : 0;
    std::string bytes = readFileBytes(listPath(t));
    if (stored == 0 && cutOff) {
      EXPECT_EQ(bytes, "");  // nothing was ever written: still a new file
      continue;
    }
    std::vector<std::string> entries(kThreeStored, kThreeStored + stored);
    EXPECT_EQ(bytes, pldFile(FixtureHeader{}, entries));
  }
}

TEST(AddRecords, ClosedWindowLeavesTheHeaderTheEndWouldWrite) {
  // The keys run out, as when the window is closed: in the middle of the third record, and
  // while a record is being corrected (which marks the file modified).
  TestProgram t;
  t.type(kDefaults + kRecordKeys[0] + kRecordKeys[1] + "NORTH");
  EXPECT_EQ(runCommand(t, addRecords), 129);
  EXPECT_EQ(readFileBytes(listPath(t)),
            pldFile(FixtureHeader{}, {kThreeStored[0], kThreeStored[1]}));

  TestProgram u;
  writeFileBytes(listPath(u), sortedFile());
  u.type(kNoDefaults + "JANE DOE\r" + std::string(7, '\r') + "C\r\r");
  EXPECT_EQ(runCommand(u, addRecords, padded55("CLIENTS")), 129);
  std::string want = sortedFile();
  want.replace(19, 10, "03-05-1990");
  EXPECT_EQ(readFileBytes(listPath(u)), want);
}

TEST(AddRecords, CorrectingARecordBeforeItIsStored) {
  TestProgram t;
  std::string record = "JANE DOE\rACME\r\rFRESNO\r\r\r5551234\rK1\r";
  t.type(kNoDefaults + record + "C");
  runCommand(t, addRecords);
  EXPECT_TRUE(
      t.shows(3, 1, "ENTER CHANGES.  TO SKIP A FIELD, PRESS <ENTER>.  TO ABORT, PRESS <ESC>."));
  EXPECT_EQ(t.fg(3, 1), 14);
  EXPECT_EQ(t.text(22, 1, 80), std::string(80, ' '));  // the choices are gone

  // Enter keeps every field, the correction runs without defaults, then the record is stored.
  TestProgram u;
  u.type(kDefaults + "JANE DOE\rACME\r\rFRESNO\r\r\r5551234\rK1\r" + "C\r\r\r\r\r\r\rK2\r" +
         "\r\r\r");
  ASSERT_EQ(runCommand(u, addRecords), -1);
  EXPECT_EQ(readFileBytes(listPath(u)),
            pldFile(FixtureHeader{}, {entryBytes({'P', "DOE!JANE!!!", "ACME", "", "FRESNO", "CA",
                                                  "", "9165551234", "K2"})}));

  // Esc in the correction drops the record, like S.
  TestProgram v;
  v.type(kNoDefaults + record + "C\r\r" + kEsc + "\r");
  ASSERT_EQ(runCommand(v, addRecords), -1);
  EXPECT_TRUE(v.shows(21, 18, "RECORDS ADDED: 0 "));
  EXPECT_EQ(readFileBytes(listPath(v)).size(), 128u);
}

TEST(AddRecords, ContinuingFromTheSummaryCountsTheWholeRun) {
  TestProgram t;
  t.type(kNoDefaults + "JANE DOE\r" + std::string(7, '\r') + "\r" + "b\rACME\r" +
         std::string(7, '\r') + "\r" + "\r" + "C" + kNoDefaults + "JOHN DOE\r" +
         std::string(7, '\r') + "\r" + "\r");
  runCommand(t, addRecords);
  EXPECT_TRUE(t.shows(21, 18, "RECORDS ADDED: 3   TOTAL RECORDS IN FILE: 3 "));
  // After the summary the form starts in personal mode again: JOHN DOE was parsed.
  std::string bytes = readFileBytes(listPath(t));
  ASSERT_EQ(bytes.size(), 4u * 128);
  EXPECT_EQ(bytes.substr(3 * 128, 12), "PDOE!JOHN!!!");
}

TEST(AddRecords, DefaultDataScreen) {
  TestProgram t;
  t.type("FRESNO\rX\r");
  runCommand(t, addRecords);
  EXPECT_TRUE(t.shows(1, 33, " ADD RECORDS "));
  EXPECT_TRUE(t.shows(7, 1, "ENTER DEFAULT DATA:"));
  EXPECT_TRUE(t.shows(10, 20, "CITY:"));
  EXPECT_TRUE(t.shows(12, 20, "STATE/PROVINCE:"));
  EXPECT_TRUE(t.shows(14, 20, "POSTAL CODE:"));
  EXPECT_TRUE(t.shows(16, 20, "AREA CODE:"));
  EXPECT_TRUE(t.shows(18, 20, "ID CODE:"));
  EXPECT_TRUE(t.shows(21, 30, "INVALID DATA ENTERED"));
  EXPECT_TRUE(t.shows(12, 40, "__"));

  struct Case {
    std::string keys;    // the default-data answers
    std::string record;  // what a record of only a name stores from city to telephone
    int beeps;
  };
  const Case cases[] = {
      // No default city: the postal code is not asked.
      {"\rON\r\rZ\r", std::string(18, ' ') + "ON" + std::string(9, ' ') + std::string(10, ' '), 0},
      // A refused state, postal code of the wrong country, area codes of 2 and 3 spaces.
      {"OTTAWA\rXX\ron\r12345\rk1a0b1\r12\r   \r\r",
       "OTTAWA" + std::string(12, ' ') + "ON" + "K1A0B1   " + std::string(10, ' '), 3},
      // Esc leaves a default empty.
      {kEsc + kEsc + kEsc + kEsc, std::string(18 + 2 + 9 + 10, ' '), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestProgram u;
    u.type(c.keys + "JANE DOE\r" + std::string(7, '\r') + "\r\r\r");
    ASSERT_EQ(runCommand(u, addRecords), -1);
    std::string bytes = readFileBytes(listPath(u));
    ASSERT_EQ(bytes.size(), 2u * 128);
    EXPECT_EQ(bytes.substr(128 + 74, 39), c.record);
    EXPECT_EQ(u.terminal().beeps, c.beeps);
  }
}

TEST(AddRecords, NewRecordsFollowTheLastCountedRecord) {
  // Records beyond lastRecord (left behind by a sort) are not entries: the new one replaces
  // the first of them.
  TestProgram t;
  std::string file = sortedFile() + entryBytes({'B', "LEFT OVER", "", "", "", "", "", "", ""});
  writeFileBytes(listPath(t), file);
  t.type(kNoDefaults + "b\rNEW ONE\r" + std::string(7, '\r') + "\r\r\r");
  ASSERT_EQ(runCommand(t, addRecords), -1);
  std::string bytes = readFileBytes(listPath(t));
  ASSERT_EQ(bytes.size(), 4u * 128);
  EXPECT_EQ(bytes[0], 4);
  EXPECT_EQ(bytes.substr(3 * 128, 8), "BNEW ONE");
}

TEST(AddRecords, ADamagedCountAddsAfterTheRecordsPresent) {
  // The header counts 22 614 entries, or a count below 1; the file holds 2: the new one is the
  // third, never far past the end nor over the first entry, and the header then counts the
  // records present.
  for (int stored : {22615, 0, -1}) {
    SCOPED_TRACE(stored);
    TestProgram t;
    std::string file = sortedFile();
    pelidor::testing::setLastRecord(file, stored);
    writeFileBytes(listPath(t), file);
    t.type(kNoDefaults + "b\rNEW ONE\r" + std::string(7, '\r') + "\r\r");
    ASSERT_EQ(runCommand(t, addRecords), 129);
    EXPECT_TRUE(t.shows(21, 18, "RECORDS ADDED: 1   TOTAL RECORDS IN FILE: 3 "));
    std::string bytes = readFileBytes(listPath(t));
    ASSERT_EQ(bytes.size(), 4u * 128);
    EXPECT_EQ(bytes[0], 4);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes.substr(128, 256), file.substr(128));
    EXPECT_EQ(bytes.substr(3 * 128, 8), "BNEW ONE");
  }
}

// A business name of 25 "~" would read as a deleted entry as soon as it is stored: refused,
// and the name asked again; nothing is written.
TEST(AddRecords, ANameThatReadsAsDeletedIsRefused) {
  TestProgram t;
  writeFileBytes(listPath(t), sortedFile());
  t.type(kNoDefaults + "b\r" + std::string(25, '~') + "\r");
  EXPECT_EQ(runCommand(t, addRecords), 129);
  // Row 21 has its hint again for the new answer; row 22 keeps the reason until then.
  EXPECT_TRUE(t.shows(21, 18, "* ENTER `B' OR `P' TO SWITCH NAME MODES"));
  EXPECT_TRUE(t.shows(22, 24, "NAME WOULD READ AS A DELETED RECORD"));
  EXPECT_EQ(t.fg(22, 24), t.program().colours.alert);
  EXPECT_EQ(t.terminal().beeps, 1);
  EXPECT_EQ(t.program().console().row, 5);  // the name is asked again
  EXPECT_EQ(readFileBytes(listPath(t)), sortedFile());

  // The next answer clears the message.
  TestProgram u;
  writeFileBytes(listPath(u), sortedFile());
  u.type(kNoDefaults + "b\r" + std::string(25, '~') + "\rACME\r");
  EXPECT_EQ(runCommand(u, addRecords), 129);
  EXPECT_EQ(u.row(22), "");
}

TEST(AddRecords, AFullFileTakesNoMoreRecords) {
  // One entry short of the most a file can count (32 766 entries, lastRecord 32 767).
  TestProgram t;
  FixtureHeader h;
  h.lastRecord = 32766;
  std::string file = testing::headerBytes(h);
  std::string entry = entryBytes({'B', "ACME", "", "", "", "", "", "", ""});
  file.reserve(32767u * 128);
  for (int i = 2; i <= 32766; ++i) file += entry;
  writeFileBytes(listPath(t), file);
  t.type(kNoDefaults + "b\rLAST ONE\r" + std::string(7, '\r') + "\r");
  runCommand(t, addRecords);
  EXPECT_TRUE(t.shows(11, 19, "FILE IS FULL - NO MORE RECORDS CAN BE ADDED"));
  EXPECT_EQ(t.fg(11, 19), t.program().colours.alert);
  EXPECT_TRUE(t.shows(21, 18, "RECORDS ADDED: 1   TOTAL RECORDS IN FILE: 32766 "));
  std::string bytes = readFileBytes(listPath(t));
  ASSERT_EQ(bytes.size(), 32767u * 128);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0x7F);
  EXPECT_EQ(bytes.substr(32766u * 128, 9), "BLAST ONE");

  // Coming back to the full file goes straight to the message and the summary.
  TestProgram u;
  writeFileBytes(listPath(u), bytes);
  u.type(kNoDefaults + "\r");
  ASSERT_EQ(runCommand(u, addRecords), -1);
  EXPECT_EQ(readFileBytes(listPath(u)).size(), 32767u * 128);
}

}  // namespace
}  // namespace pelidor::entry
