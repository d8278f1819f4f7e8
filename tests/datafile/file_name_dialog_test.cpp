// SPDX-License-Identifier: GPL-3.0-or-later
// The file-name check and its message, the drive question and the data-file test.
#include "datafile/file_name_dialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/keys.h"
#include "shell/screen.h"
#include "support/pld_fixture.h"
#include "support/test_program.h"

namespace pelidor::datafile {
namespace {

using platform::keys::kEsc;
using testing::FixtureHeader;
using testing::TestProgram;

// Inputs run through the name check, the drive question and the header test, and the results are
// held against literals. Calls that need a screen run as lambdas inside TestProgram::run, and
// rows, colours and beeps are read from the same TestProgram once run has returned. The header
// tests need no program: they fill a record byte by byte and pass it straight to isDataFile.
TEST(FileName, Check) {
  struct Case {
    std::string typed;
    bool valid;
    std::string name;  // as returned (and reported when invalid)
  };
  // One .PLD ending, in capitals or small letters, comes off before the name is judged: A.PLD.PLD
  // leaves A.PLD, whose period makes it invalid, and .PLD leaves nothing. A*.PLD fails too but
  // comes back with its ending on.
  const Case cases[] = {
      {"clients", true, "CLIENTS"},
      {"clients.pld", true, "CLIENTS"},
      {"a.Pld", true, "A"},
      {"Z", true, "Z"},
      {"A1_B!#$%", true, "A1_B!#$%"},
      {"A\x80", true, "A\x80"},  // code-page-437 letters after the first are allowed
      {"A.B", false, "A.B"},
      {"A.PLD.PLD", false, "A.PLD"},
      {".PLD", false, ""},
      {"", false, ""},
      {"1LIST", false, "1LIST"},
      {"_LIST", false, "_LIST"},
      {"\x80"
       "A",
       false,
       "\x80"
       "A"},
      {"MY LIST", false, "MY LIST"},
      {"my*list", false, "MY*LIST"},  // reported upper-cased, with its extension
      {"A*.PLD", false, "A*.PLD"},
  };
  for (const Case& c : cases) {
    CheckedName checked = checkFileNameQuietly(c.typed);
    EXPECT_EQ(checked.valid, c.valid) << c.typed;
    EXPECT_EQ(checked.name, c.name) << c.typed;
  }
  // Each character stands inside a short name that begins with a letter, so it alone can make the
  // name fail. The period is not in this string; A.B in the table covers it.
  for (char bad : std::string(" *+=/,;:-?[]\"")) {
    EXPECT_FALSE(checkFileNameQuietly(std::string("AB") + bad + "C").valid) << bad;
  }
}

TEST(FileName, InvalidNameMessage) {
  TestProgram t;
  CheckedName checked;
  t.run([&](shell::Program& p) {
    shell::locate(p, 8, 1);
    checked = checkFileName(p, "my-list");
  });
  EXPECT_FALSE(checked.valid);
  EXPECT_EQ(t.row(8), "File name entered, `MY-LIST', is invalid.");
  EXPECT_EQ(t.row(9), "");
  EXPECT_EQ(t.row(10),
            "File name must begin with an English alphabet character, must not exceed 8");
  EXPECT_EQ(t.row(11), "characters, and must not contain  * + = / . , ; : - ? \" [ ]  or spaces.");
  // The step of 3 visits rows 8 and 11, the first and last lines of the message.
  for (int row = 8; row <= 11; row += 3) EXPECT_EQ(t.fg(row, 1), t.program().colours.alert);
  EXPECT_EQ(t.program().console().row, 12);

  // A fresh program is used because the first one's screen already holds the message; here row 8
  // must stay blank.
  TestProgram valid;
  valid.run([&](shell::Program& p) {
    shell::locate(p, 8, 1);
    checked = checkFileName(p, "clients");
  });
  EXPECT_TRUE(checked.valid);
  EXPECT_EQ(valid.row(8), "");
}

TEST(DriveQuestion, Answers) {
  struct Case {
    std::vector<std::string> keys;
    char drive;  // 0: cancelled
    int beeps;
  };
  // Enter takes A, letters up to J are taken in either case, and Esc or a space cancels. A refused
  // key beeps and leaves the question open: K then b gives one beep and drive B.
  const Case cases[] = {
      {{"\r"}, 'A', 0},
      {{"c"}, 'C', 0},
      {{"J"}, 'J', 0},
      {{"K", "b"}, 'B', 1},
      {{kEsc}, 0, 0},
      {{" "}, 0, 0},
      {{"1", "x", "\r"}, 'A', 2},
      {{platform::keys::kHome, platform::keys::special(platform::keys::kScanF1 + 1), "d"}, 'D', 2},
  };
  for (const Case& c : cases) {
    TestProgram t;
    for (const std::string& key : c.keys) t.key(key);
    std::optional<char> drive;
    t.run([&](shell::Program& p) {
      // Something on rows 6 to 10 that the question blanks.
      for (int row = 6; row <= 10; ++row) {
        shell::locate(p, row, 1);
        shell::printText(p, std::string(80, 'x'), shell::join);
      }
      drive = askDrive(p, 6, 47);
    });
    EXPECT_EQ(drive.value_or(0), c.drive) << c.keys.back();
    EXPECT_EQ(t.terminal().beeps, c.beeps) << c.keys.back();
    // A chosen drive leaves its letter at column 47 and the x's before it in row 6; a cancelled
    // question blanks that row as well. Rows 7 to 9 are blanked both ways, and row 10 must keep
    // its x's.
    if (c.drive) {
      EXPECT_TRUE(t.shows(6, 47, std::string(1, c.drive)));
      EXPECT_EQ(t.fg(6, 47), 7);
      EXPECT_EQ(t.text(6, 1, 46), std::string(46, 'x'));
      for (int row = 7; row <= 9; ++row) EXPECT_EQ(t.row(row), "") << c.keys.back() << row;
    } else {
      for (int row = 6; row <= 9; ++row) EXPECT_EQ(t.row(row), "") << c.keys.back() << row;
    }
    EXPECT_EQ(t.text(10, 1, 80), std::string(80, 'x'));
    EXPECT_FALSE(t.program().console().cursorShown);
  }
}

TEST(DataFileTest, Headers) {
  auto header = [](std::string tag, std::string date = "03-05-1990") {
    FixtureHeader h;
    h.programTag = std::move(tag);
    h.lastUpdate = std::move(date);
    return testing::headerBytes(h);
  };
  struct Case {
    std::string bytes;
    bool existedBefore;
    bool dataFile;
  };
  // The tag must start with PELIDOR in capitals, or be 12 NULs, or 4 spaces and 8 NULs. A date of
  // 10 NULs rejects a file that existed before even with a good tag, but one leading NUL does not.
  const Case cases[] = {
      {header("PELIDOR 3.21"), true, true},
      {header("PELIDOR 4.00"), true, true},
      {header("PELIDORX"), true, true},
      {header("pelidor 3.21"), true, false},
      {header("OTHER LISTER"), true, false},
      {header(std::string(12, ' ')), true, false},
      {header(std::string(12, '\0')), true, true},
      {header(std::string(4, ' ') + std::string(8, '\0')), true, true},
      {header(std::string(5, ' ') + std::string(7, '\0')), true, false},
      {header("PELIDOR 3.21", std::string(10, '\0')), true, false},
      {header("PELIDOR 3.21", std::string(10, '\0')), false, true},
      {header("PELIDOR 3.21", std::string(1, '\0') + "3-05-1990"), true, true},
      {std::string(128, '\0'), false, true},  // a file that did not exist
      {std::string(128, '\0'), true, false},  // an existing empty file
  };
  for (const Case& c : cases) {
    record::Record r{};
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<unsigned char>(c.bytes[i]);
    EXPECT_EQ(isDataFile(r, record::kRecordSize, c.existedBefore), c.dataFile)
        << c.bytes.substr(116) << " " << c.existedBefore;
  }
}

// An existing file shorter than a header is no data file, whatever its first bytes read as; a
// file the open has just created holds nothing yet.
TEST(DataFileTest, ShortFiles) {
  record::Record unwritten{};
  record::Record written{};
  std::string bytes = testing::headerBytes(FixtureHeader{});
  for (std::size_t i = 0; i < written.size(); ++i)
    written[i] = static_cast<unsigned char>(bytes[i]);
  EXPECT_FALSE(isDataFile(unwritten, 0, true));
  EXPECT_FALSE(isDataFile(unwritten, record::kRecordSize - 1, true));
  // A good header that came one byte short is still refused; the same bytes at full length pass on
  // the next line.
  EXPECT_FALSE(isDataFile(written, record::kRecordSize - 1, true));
  EXPECT_TRUE(isDataFile(written, record::kRecordSize, true));
  EXPECT_TRUE(isDataFile(unwritten, 0, false));
}

}  // namespace
}  // namespace pelidor::datafile
