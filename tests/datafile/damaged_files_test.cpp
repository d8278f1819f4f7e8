// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged and foreign files, made at random from a fixed seed: lengths that are not a multiple
// of 128, counts that are negative, 0 or past the end, NUL and 249 bytes anywhere, foreign
// tags, odd names on the disk. They go through SELECT FILES, the listing and the record
// operations; nothing may crash, change a file it only reads, or write outside the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "datafile/file_name_dialog.h"
#include "datafile/list_file.h"
#include "datafile/select_files.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "record/text.h"
#include "shell/screen.h"
#include "support/pld_fixture.h"
#include "support/test_program.h"

namespace pelidor::datafile {
namespace {

using pelidor::testing::bytesOf;
using pelidor::testing::fileNamesIn;

namespace fs = std::filesystem;
using platform::keys::kEsc;
using testing::TestProgram;

struct Maker {
  std::mt19937 rng{20240521};
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  bool chance(int percent) { return below(100) < percent; }

  std::string randomBytes(std::size_t n) {
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(below(256));
    return s;
  }

  // A data file, then damaged in a few ways at random.
  std::string file() {
    std::string bytes;
    if (chance(15)) {
      bytes = randomBytes(static_cast<std::size_t>(below(700)));
    } else {
      testing::FixtureHeader h;
      const char* states[] = {"", "CITY", "TELEPHONE NUMBER", "NAME: BUS.,PERS."};
      h.sortState = states[below(4)];
      if (chance(50)) h.description = "LIST " + std::to_string(below(1000));
      std::vector<std::string> entries;
      int count = below(7);
      for (int i = 0; i < count; ++i) {
        testing::FixtureEntry e;
        e.name = "NAME " + std::to_string(i);
        entries.push_back(chance(20) ? testing::deletedBytes() : testing::entryBytes(e));
      }
      bytes = testing::pldFile(h, entries);
    }
    if (bytes.size() >= 2 && chance(50)) {
      const int counts[] = {-32768, -1, 0, 1, 2, 7, 40, 32767};
      testing::setLastRecord(bytes, counts[below(8)]);
    }
    if (bytes.size() >= 128 && chance(20)) {
      bytes.replace(116, 12, chance(50) ? randomBytes(12) : std::string(12, '\0'));
    }
    if (bytes.size() >= 29 && chance(20)) bytes.replace(19, 10, randomBytes(10));  // the date
    if (bytes.size() >= 19 && chance(20)) bytes.replace(3, 16, randomBytes(16));   // sort state
    int marks = chance(50) ? below(30) : 0;
    for (int i = 0; i < marks && !bytes.empty(); ++i) {
      bytes[static_cast<std::size_t>(below(static_cast<int>(bytes.size())))] =
          chance(50) ? '\0' : '\xF9';
    }
    if (chance(40))
      bytes.resize(static_cast<std::size_t>(below(static_cast<int>(bytes.size()) + 1)));
    return bytes;
  }

  // A file name as it may stand on a disk written by other programs.
  std::string diskName() {
    static const std::string letters = "ABCXYZabcxyz019_!#";
    static const std::string odd = "ABCXYZabcxyz019_!#$%&'()@^`~.-+=,;?[] *\"";
    const std::string& pool = chance(50) ? letters : odd;
    std::string name;
    int length = 1 + below(10);
    for (int i = 0; i < length; ++i) {
      if (chance(5)) {
        name += "\xC3\x87";  // Ç in UTF-8
      } else {
        name += pool[static_cast<std::size_t>(below(static_cast<int>(pool.size())))];
      }
    }
    const char* endings[] = {".PLD", ".pld", ".PlD", ".TXT", ""};
    return name + endings[below(5)];
  }
};

std::string padded(const std::string& bytes, std::size_t from) {
  std::string out = from < bytes.size() ? bytes.substr(from, 128) : std::string();
  out.resize(128, '\0');
  return out;
}

// What SELECT FILES must make of a file, worked out from its bytes alone.
enum class Verdict { foreign, reportedNew, found };
Verdict verdictOf(const std::string& bytes) {
  if (bytes.empty()) return Verdict::reportedNew;  // a list that was never written
  // Shorter than a header: the NULs read past its end are not a header.
  if (bytes.size() < 128) return Verdict::foreign;
  std::string h = padded(bytes, 0);
  std::string tag = h.substr(116, 12);
  bool tagOk = tag.starts_with("PELIDOR") || tag == std::string(12, '\0') ||
               tag == std::string(4, ' ') + std::string(8, '\0');
  if (!tagOk || h.substr(19, 10) == std::string(10, '\0')) return Verdict::foreign;
  auto count = static_cast<std::int16_t>(static_cast<unsigned char>(h[0]) |
                                         (static_cast<unsigned char>(h[1]) << 8));
  // A count below 1 is a new list while no entry is there; with entries it is damage.
  return count < 1 && bytes.size() <= 128 ? Verdict::reportedNew : Verdict::found;
}

TEST(DamagedFiles, SelectFilesReadsThemAndChangesNothing) {
  Maker make;
  for (int round = 0; round < 150; ++round) {
    TestProgram t;
    std::string bytes = make.file();
    testing::writeFileBytes(t.driveA() / "FUZZ.PLD", bytes);
    for (int i = make.below(4); i > 0; --i)
      testing::writeFileBytes(t.driveA() / make.diskName(), "x");
    std::vector<std::string> before = fileNamesIn(t.driveA().path());

    // List drive A, select the file, leave the description as it is, back to the menu.
    t.type(kEsc + "\rfuzz\r\r" + kEsc + "\r");
    int status = t.run(selectFiles);
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(bytes.size()) +
                 " bytes\n" + t.screenDump());
    ASSERT_EQ(status, -1);
    EXPECT_EQ(testing::readFileBytes(t.driveA() / "FUZZ.PLD"), bytes);
    EXPECT_EQ(fileNamesIn(t.driveA().path()), before);
    switch (verdictOf(bytes)) {
      case Verdict::foreign:
        EXPECT_TRUE(t.shows(10, 1, "FUZZ found.  File is not a PELIDOR data file."));
        EXPECT_EQ(t.program().selectedFile, "");
        break;
      case Verdict::reportedNew:
        EXPECT_TRUE(t.shows(10, 1, "File not found on disk in Drive A."));
        EXPECT_EQ(t.program().selectedFile, "A:FUZZ.PLD");
        break;
      case Verdict::found: {
        auto count = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[0]) |
                                               (static_cast<unsigned char>(bytes[1]) << 8));
        // A count past the end of the file, or below 1 with entries present, is damage: the
        // records present are reported.
        int present = static_cast<int>((bytes.size() + 127) / 128);
        bool damaged = count > present || count < 1;
        EXPECT_TRUE(t.shows(10, 1, "`FUZZ' FOUND  --"));
        EXPECT_TRUE(t.shows(
            12, 23,
            "CONTAINS" + platform::numberText((damaged ? present : count) - 1) + "RECORDS "));
        EXPECT_TRUE(t.shows(13, 23, "LAST UPDATED ON "));
        if (damaged) {
          EXPECT_TRUE(t.shows(14, 23,
                              "DAMAGED FILE: HEADER COUNTS" +
                                  platform::numberText(std::max(count - 1, 0)) + "RECORDS."));
          EXPECT_EQ(t.fg(14, 23), t.program().colours.alert);
        } else {
          EXPECT_EQ(t.row(14), "");
        }
        EXPECT_EQ(t.program().selectedFile, "A:FUZZ.PLD");
        break;
      }
    }
    EXPECT_TRUE(t.shows(22, 10, "TO SELECT FILE"));
  }
}

TEST(DamagedFiles, ListingShowsExactlyTheNamesThatCanBeSelected) {
  Maker make;
  for (int round = 0; round < 60; ++round) {
    TestProgram t;
    for (int i = 0; i < 8; ++i) testing::writeFileBytes(t.driveA() / make.diskName(), "x");
    platform::Console con;
    platform::Condition c = platform::listFiles(con, t.program().platform.drives, "A:*.PLD");
    std::vector<std::string> listed;
    for (int row = 2; row <= 10; ++row) {
      std::string text = platform::rowText(con, row);
      for (std::size_t at = 0; at + 12 <= text.size(); at += 16) {
        std::string cell = text.substr(at, 12);
        if (cell.substr(8) != ".PLD") continue;
        listed.push_back(cell.substr(0, cell.find_last_not_of(' ', 7) + 1));
      }
    }
    std::vector<std::string> selectable;
    for (const std::string& utf8 : fileNamesIn(t.driveA().path())) {
      std::string name = platform::utf8ToCp437(utf8);
      if (name.size() < 5 || record::upcase(name.substr(name.size() - 4)) != ".PLD") continue;
      std::string base = name.substr(0, name.size() - 4);
      if (base.size() > 8 || !checkFileNameQuietly(base).valid) continue;
      selectable.push_back(record::upcase(base));
    }
    std::sort(selectable.begin(), selectable.end());
    selectable.erase(std::unique(selectable.begin(), selectable.end()), selectable.end());
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_EQ(listed, selectable);
    EXPECT_EQ(c.number, selectable.empty() ? platform::condition::fileNotFound : 0);
    for (const std::string& base : listed) {
      EXPECT_FALSE(platform::testForReading(t.program().platform.drives, "A:" + base + ".PLD"))
          << base;
    }
  }
}

TEST(DamagedFiles, RecordOperationsStayInsideTheFile) {
  Maker make;
  for (int round = 0; round < 200; ++round) {
    TestProgram t;
    std::string bytes = make.file();
    fs::path path = t.driveA() / "FUZZ.PLD";
    testing::writeFileBytes(path, bytes);
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(bytes.size()) + " bytes");

    ListFile file;
    ASSERT_FALSE(
        testing::openListFile(t.program().platform.drives, "A:FUZZ.PLD", "03-05-1990", file));
    EXPECT_GE(file.lastRecord, 1);
    EXPECT_LE(file.sortState.size(), 16u);
    EXPECT_EQ(file.lastUpdate.size(), 10u);
    int records = static_cast<int>(bytes.size() / 128) + 3;
    for (int n = 1; n <= std::min(file.lastRecord, records); ++n) {
      ASSERT_FALSE(tryReadRecord(file, n));
      EXPECT_EQ(bytesOf(file.buffer), padded(bytes, static_cast<std::size_t>(n - 1) * 128)) << n;
    }

    // A new entry goes after the last record in use: never over the header, and whatever
    // lies before it stays as it was.
    int n = file.lastRecord + 1;
    file.buffer.fill('E');
    ASSERT_FALSE(tryWriteRecord(file, n));
    file.file.close();
    std::string after = testing::readFileBytes(path);
    auto offset = static_cast<std::size_t>(n - 1) * 128;
    ASSERT_EQ(after.size(), std::max(bytes.size(), offset + 128));
    std::string expected = bytes;
    if (expected.size() < offset) expected.resize(offset, '\0');
    expected.replace(offset, std::min<std::size_t>(128, expected.size() - offset),
                     std::string(128, 'E'));
    EXPECT_TRUE(after == expected);
    EXPECT_EQ(after.substr(0, std::min<std::size_t>(128, bytes.size())), bytes.substr(0, 128));

    // A record command that writes nothing keeps the file unless it was a bare unwritten
    // header.
    testing::writeFileBytes(path, bytes);
    t.program().selectedFile = "A:FUZZ.PLD";
    ASSERT_EQ(t.run([](shell::Program& p) { withSelectedFile(p, [](shell::Program&) {}); }), -1);
    bool bareHeader = bytes.size() <= 128 && padded(bytes, 0) == std::string(128, '\0');
    EXPECT_EQ(fs::exists(path), !bareHeader);
    if (!bareHeader) {
      EXPECT_TRUE(testing::readFileBytes(path) == bytes);
    }
  }
}

}  // namespace
}  // namespace pelidor::datafile
