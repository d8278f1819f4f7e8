// SPDX-License-Identifier: GPL-3.0-or-later
// The record layout, the header values, record input/output and the removal of files that
// stayed empty, against data files built by hand.
#include "datafile/list_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/key_reader.h"
#include "shell/screen.h"
#include "support/pld_fixture.h"
#include "support/test_program.h"

namespace pelidor::datafile {
namespace {

using pelidor::testing::bytesOf;
using pelidor::testing::recordOf;

namespace fs = std::filesystem;
using testing::FixtureEntry;
using testing::FixtureHeader;
using testing::TestProgram;

// Expected bytes come from files under PELIDOR_FIXTURES, read whole, and from the builders
// headerBytes, entryBytes and deletedBytes. The RecordLayout tests work on records in memory; the
// ListFileIo tests go through TestProgram's drives, opening a list with openListFile or letting
// withSelectedFile open it around a command. Records are 128 bytes and numbered from 1: the header
// is record 1, entries begin at record 2, and record n starts at byte (n - 1) * 128.
std::string fixture(const std::string& name) {
  return testing::readFileBytes(fs::path(PELIDOR_FIXTURES) / "datafile" / name);
}

TEST(RecordLayout, HeaderValues) {
  struct Case {
    int stored;
    std::string sortState;  // empty: unsorted
    std::string date;
    int lastRecord;
    std::string readSortState;
    std::string lastUpdate;
  };
  const std::string nul(1, '\0');
  const Case cases[] = {
      {6, "CITY", "11-30-1989", 6, "CITY", "11-30-1989"},
      {1, "ORGANIZATION", "03-05-1990", 1, "ORGANIZATION", "03-05-1990"},
      {2, "TELEPHONE NUMBER", "03-05-1990", 2, "TELEPHONE NUMBER", "03-05-1990"},
      {2, "NAME: BUS.,PERS.", "03-05-1990", 2, "NAME: BUS.,PERS.", "03-05-1990"},
      {2, "STATE/PROVINCE", "03-05-1990", 2, "STATE/PROVINCE", "03-05-1990"},
      {3, "", "03-05-1990", 3, nul, "03-05-1990"},
      {32767, "NAME", "03-05-1990", 32767, "NAME", "03-05-1990"},
      // A count below 1 reads as 1; a date beginning with code 0 reads as today.
      {0, "", std::string(10, '\0'), 1, nul, "07-04-2001"},
      {-1, "", nul + "1-01-1990", 1, nul, "07-04-2001"},
      {-32768, "ID CODE", "03-05-1990", 1, "ID CODE", "03-05-1990"},
  };
  for (const Case& c : cases) {
    FixtureHeader h;
    h.lastRecord = c.stored;
    h.sortState = c.sortState;
    h.lastUpdate = c.date;
    record::Record r = recordOf(testing::headerBytes(h));
    ListFile file;
    // 07-04-2001 is passed as today's date and is stored in none of the cases, so finding it in
    // lastUpdate shows that the stored date was replaced.
    readHeaderValues(r, "07-04-2001", file);
    // The raw count keeps its sign: -32768 comes back as it was stored, while file.lastRecord has
    // been raised to 1.
    EXPECT_EQ(record::getLastRecord(r), c.stored);
    EXPECT_EQ(file.lastRecord, c.lastRecord) << c.stored;
    EXPECT_EQ(file.sortState, c.readSortState) << c.sortState;
    EXPECT_EQ(file.lastUpdate, c.lastUpdate) << c.stored;
  }
  // A sort state with single spaces inside is read up to its first pair of spaces.
  record::Record r = recordOf(testing::headerBytes(FixtureHeader{}));
  // The reader stops at two spaces in a row, which also drops the padding after a short state.
  // TELEPHONE NUMBER fills all 16 bytes, has no such pair and is read whole.
  record::putLeft(r, record::header::sortState, "A B  C");
  ListFile file;
  readHeaderValues(r, "07-04-2001", file);
  EXPECT_EQ(file.sortState, "A B");
}

TEST(RecordLayout, WritingFieldsGivesTheBytesOfTheTables) {
  // An entry put together field by field is byte for byte the hand-built one.
  FixtureEntry e;
  e.nameMode = 'P';
  e.name = "SMITH!JOHN!A.!JR.!DR.";
  e.organization = "A VERY LONG ORGANIZATION NAME, CUT";
  e.street = "12 MAIN ST.";
  e.city = "AUSTIN";
  e.state = "TX";
  e.postalCode = "787011234";
  e.telephone = "5550123";
  e.idCode = "T1";
  record::Record r{};
  record::putLeft(r, record::fields::nameMode, "P");
  putLeft(r, record::fields::name, e.name);
  putLeft(r, record::fields::organization, e.organization);
  putLeft(r, record::fields::street, e.street);
  putLeft(r, record::fields::city, e.city);
  putLeft(r, record::fields::state, e.state);
  putLeft(r, record::fields::postalCode, e.postalCode);
  record::putRight(r, record::fields::telephone, e.telephone);
  putLeft(r, record::fields::idCode, e.idCode);
  // The record began as NULs, so even an empty filler has to be put, or its 8 bytes would stay NUL
  // instead of spaces and the comparison would fail.
  putLeft(r, record::fields::filler, "");
  EXPECT_EQ(bytesOf(r), testing::entryBytes(e));
  EXPECT_EQ(record::getField(r, record::fields::telephone), "   5550123");
  EXPECT_EQ(record::getField(r, record::fields::filler), std::string(8, ' '));
  putRight(r, record::fields::telephone, "12345678901");  // too long: cut on the right
  EXPECT_EQ(record::getField(r, record::fields::telephone), "1234567890");

  // The header likewise, with its count as a 16-bit little-endian number and a space.
  FixtureHeader h;
  h.lastRecord = 300;
  h.sortState = "POSTAL CODE";
  h.description = "MY LIST";
  record::Record hr{};
  record::putLastRecord(hr, 300);
  putLeft(hr, record::header::sortState, "POSTAL CODE");
  // The fixture header above keeps the date and tag that FixtureHeader starts with, so the
  // literals put here must equal those defaults.
  putLeft(hr, record::header::lastUpdate, "03-05-1990");
  putLeft(hr, record::header::description, "MY LIST");
  putLeft(hr, record::header::reserved, "");
  putLeft(hr, record::header::programTag, "PELIDOR 3.21");
  EXPECT_EQ(bytesOf(hr), testing::headerBytes(h));
  // 300 is 0x012C, stored low byte first as 2C 01. Further down, -2 is stored as FE FF and must
  // come back as -2, not as 65534.
  EXPECT_EQ(hr[0], 0x2C);
  EXPECT_EQ(hr[1], 0x01);
  EXPECT_EQ(hr[2], ' ');
  record::putLastRecord(hr, -2);
  EXPECT_EQ(hr[0], 0xFE);
  EXPECT_EQ(hr[1], 0xFF);
  EXPECT_EQ(record::getLastRecord(hr), -2);
}

TEST(RecordLayout, DeletedEntries) {
  FixtureEntry e;
  e.name = "SMITH!JOHN";
  std::string entry = testing::entryBytes(e);
  auto withName = [&](const std::string& name) {
    FixtureEntry n = e;
    n.name = name;
    return testing::entryBytes(n);
  };
  // The last byte counts too: with a space at byte 127 neither test takes the record as deleted.
  std::string almost = testing::deletedBytes();
  almost[127] = ' ';
  struct Case {
    std::string bytes;
    bool deleted;
    bool deletedForSort;
  };
  // The two tests differ on the name, 28 bytes from byte 1. 25 tildes and 3 spaces satisfy both,
  // 24 tildes neither. When the last 3 bytes are ABC or more tildes, only isDeletedForSort is
  // true: it goes by the first 25 bytes, while isDeletedRecord also needs the rest blank.
  const Case cases[] = {
      {testing::deletedBytes(), true, true},
      {almost, false, false},
      {entry, false, false},
      {withName(std::string(25, '~') + "   "), true, true},
      {withName(std::string(24, '~')), false, false},
      {withName(std::string(25, '~') + "ABC"), false, true},
      {withName(std::string(28, '~')), false, true},
      {std::string(128, '\0'), false, false},
  };
  for (const Case& c : cases) {
    record::Record r = recordOf(c.bytes);
    EXPECT_EQ(record::isDeletedRecord(r), c.deleted) << c.bytes.substr(1, 28);
    EXPECT_EQ(record::isDeletedForSort(r), c.deletedForSort) << c.bytes.substr(1, 28);
  }
}

TEST(ListFileIo, ReadsTheFixtureFiles) {
  TestProgram t;
  fs::copy_file(fs::path(PELIDOR_FIXTURES) / "datafile" / "CLIENTS.PLD",
                t.driveA() / "CLIENTS.PLD");
  std::string bytes = fixture("CLIENTS.PLD");
  ListFile file;
  // These calls return something that tests true on failure, so ASSERT_FALSE means that the open,
  // read or write succeeded.
  ASSERT_FALSE(
      testing::openListFile(t.program().platform.drives, "A:CLIENTS.PLD", "07-04-2001", file));
  EXPECT_EQ(file.lastRecord, 6);
  EXPECT_EQ(file.sortState, "CITY");
  EXPECT_EQ(file.lastUpdate, "03-05-1990");
  // The open leaves the header record in file.buffer. This check has to come before the first
  // tryReadRecord, which replaces it with an entry.
  EXPECT_EQ(record::getField(file.buffer, record::header::description),
            "CUSTOMERS OF THE NORTH OFFICE" + std::string(26, ' '));
  for (int n = 2; n <= 6; ++n) {
    ASSERT_FALSE(tryReadRecord(file, n));
    EXPECT_EQ(bytesOf(file.buffer), bytes.substr(static_cast<std::size_t>(n - 1) * 128, 128));
  }
  EXPECT_EQ(record::getField(file.buffer, record::fields::name),
            "BROWN!ANN!!!MS." + std::string(13, ' '));
  ASSERT_FALSE(tryReadRecord(file, 4));
  EXPECT_EQ(record::getField(file.buffer, record::fields::telephone), "   5550123");
  EXPECT_EQ(record::getField(file.buffer, record::fields::postalCode), "606011234");
  // Reading past the last record is no failure; it fills the buffer with NULs.
  ASSERT_FALSE(tryReadRecord(file, 7));  // past the end
  EXPECT_EQ(bytesOf(file.buffer), std::string(128, '\0'));

  fs::copy_file(fs::path(PELIDOR_FIXTURES) / "datafile" / "DELETED.PLD",
                t.driveA() / "DELETED.PLD");
  ListFile deleted;
  ASSERT_FALSE(
      testing::openListFile(t.program().platform.drives, "A:DELETED.PLD", "07-04-2001", deleted));
  EXPECT_EQ(deleted.sortState, std::string(1, '\0'));
  EXPECT_EQ(deleted.lastUpdate, "12-31-1999");
  const bool marks[][2] = {{false, false}, {true, true}, {true, true}, {false, true}};
  for (int n = 2; n <= 5; ++n) {
    ASSERT_FALSE(tryReadRecord(deleted, n));
    EXPECT_EQ(record::isDeletedRecord(deleted.buffer), marks[n - 2][0]) << n;
    EXPECT_EQ(record::isDeletedForSort(deleted.buffer), marks[n - 2][1]) << n;
  }

  fs::copy_file(fs::path(PELIDOR_FIXTURES) / "datafile" / "DAMAGED.PLD",
                t.driveA() / "DAMAGED.PLD");
  std::string damagedBytes = fixture("DAMAGED.PLD");
  ListFile damaged;
  ASSERT_FALSE(
      testing::openListFile(t.program().platform.drives, "A:DAMAGED.PLD", "07-04-2001", damaged));
  // The header counts 9 records, the file holds 3, the last cut after 44 bytes: the list holds
  // the records present, the last with NULs for what is missing.
  EXPECT_EQ(damaged.lastRecord, 3);
  // The file is 2 * 128 + 44 = 300 bytes, and the cut record counts as a whole one, hence 3.
  // storedCount keeps the header's 9 beside the corrected lastRecord.
  EXPECT_TRUE(damaged.damagedCount);
  EXPECT_EQ(damaged.storedCount, 9);
  ASSERT_FALSE(tryReadRecord(damaged, 3));
  EXPECT_EQ(bytesOf(damaged.buffer), damagedBytes.substr(256, 44) + std::string(84, '\0'));
}

TEST(ListFileIo, WritesWholeRecordsInPlace) {
  TestProgram t;
  std::string bytes = fixture("CLIENTS.PLD");
  testing::writeFileBytes(t.driveA() / "CLIENTS.PLD", bytes);
  ListFile file;
  ASSERT_FALSE(
      testing::openListFile(t.program().platform.drives, "A:CLIENTS.PLD", "07-04-2001", file));
  file.buffer = recordOf(testing::deletedBytes());
  ASSERT_FALSE(tryWriteRecord(file, 3));
  // Appending after a gap leaves NULs in between, as reading past the end gives them.
  file.buffer = recordOf(bytes.substr(128, 128));
  ASSERT_FALSE(tryWriteRecord(file, 8));
  // Records count from 1, so writing record 0 must fail, and the comparison below shows that it
  // left no bytes behind.
  EXPECT_TRUE(tryWriteRecord(file, 0));
  file.file.close();
  // CLIENTS.PLD has 6 records, 768 bytes. Record 8 starts at byte 896, so the file grows by two
  // records: NULs for record 7, then the copy of record 2.
  std::string expected = bytes;
  expected.replace(256, 128, testing::deletedBytes());
  expected += std::string(128, '\0') + bytes.substr(128, 128);
  EXPECT_EQ(testing::readFileBytes(t.driveA() / "CLIENTS.PLD"), expected);
}

TEST(ListFileIo, AFileThatStayedEmptyIsRemoved) {
  struct Case {
    std::string bytes;
    bool absent;  // the file does not exist yet
    bool kept;
  };
  FixtureHeader written;
  // A file goes when it has nothing past its first 128 bytes and nothing but NULs in them. 256
  // NULs are one record too many, and a header with a tag is not blank, so both are kept.
  const Case cases[] = {
      {"", true, false},                             // created by the open, never written
      {"", false, false},                            // an empty file
      {std::string(128, '\0'), false, false},        // a header of NULs and nothing else
      {std::string(256, '\0'), false, true},         // NULs, but more than a header: kept
      {testing::headerBytes(written), false, true},  // a header with 0 entries
  };
  for (const Case& c : cases) {
    TestProgram t;
    fs::path path = t.driveA() / "LIST.PLD";
    if (!c.absent) testing::writeFileBytes(path, c.bytes);
    t.program().selectedFile = "A:LIST.PLD";
    t.run([](shell::Program& p) { withSelectedFile(p, [](shell::Program&) {}); });
    EXPECT_EQ(fs::exists(path), c.kept) << c.bytes.size();
    if (c.kept) {
      EXPECT_EQ(testing::readFileBytes(path), c.bytes);
    }
  }
}

// The program ends during the command (the window closed): a file the open created is not
// left behind empty, and a file that holds records stays as it was.
TEST(ListFileIo, AFileCreatedForACommandGoesWhenTheProgramEndsDuringIt) {
  for (bool existed : {false, true}) {
    TestProgram t;
    fs::path path = t.driveA() / "LIST.PLD";
    if (existed) testing::writeFileBytes(path, fixture("CLIENTS.PLD"));
    t.program().selectedFile = "A:LIST.PLD";
    int status = t.run([](shell::Program& p) {
      // No key is queued, so the program ends while the command waits, and the inner lambda does
      // not return normally. withSelectedFile has to clean up on that way out as well; run then
      // gives 129.
      withSelectedFile(p, [](shell::Program& q) { shell::waitKeyClockStopped(q); });
    });
    EXPECT_EQ(status, 129);
    EXPECT_EQ(fs::exists(path), existed);
    if (existed) {
      EXPECT_EQ(testing::readFileBytes(path), fixture("CLIENTS.PLD"));
    }
  }
}

TEST(ListFileIo, TheCommandBorrowsTheOpenFile) {
  TestProgram t;
  testing::writeFileBytes(t.driveA() / "CLIENTS.PLD", fixture("CLIENTS.PLD"));
  // The name is in small letters while the file on the disk is in capitals; the open must still
  // find it.
  t.program().selectedFile = "A:clients.pld";
  static int seenLastRecord = 0;
  t.run([](shell::Program& p) {
    withSelectedFile(p, [](shell::Program& q) { seenLastRecord = openFile(q).lastRecord; });
  });
  EXPECT_EQ(seenLastRecord, 6);
  // The open file is lent for the length of the command. Afterwards the program points at none, so
  // openFile is for use inside the command.
  EXPECT_EQ(t.program().listFile, nullptr);
}

TEST(ListFileIo, AMissingDriveAtTheOpenShowsTheErrorScreen) {
  TestProgram t;
  t.program().selectedFile = "B:CLIENTS.PLD";
  int status = t.run([](shell::Program& p) { withSelectedFile(p, [](shell::Program&) {}); });
  // The open itself fails, with condition 71, so run returns 1 and leaves the error on the screen
  // for the checks below.
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(t.shows(7, 25, std::string(29, '-')));
  EXPECT_TRUE(t.shows(8, 25, "ERROR 71 "));
}

}  // namespace
}  // namespace pelidor::datafile
