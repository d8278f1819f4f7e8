// SPDX-License-Identifier: GPL-3.0-or-later
// SEARCH RECORDS: the menu, the key and the questions, the page geometry, the pauses, Esc and
// the continuation prompt.
#include "search/search_menu.h"

#include <gtest/gtest.h>

#include "datafile/list_file.h"
#include "platform/keys.h"
#include "present/record_format.h"
#include "search/search_engine.h"
#include "support/pld_fixture.h"
#include "support/test_program.h"

namespace pelidor::search {
namespace {

using pelidor::testing::FixtureEntry;
using pelidor::testing::TestProgram;
using platform::keys::kEsc;

FixtureEntry entry(const std::string& name, const std::string& city,
                   const std::string& telephone = "") {
  FixtureEntry e;
  e.name = name;
  e.city = city;
  e.state = "MA";
  e.postalCode = "02108";
  e.telephone = telephone;
  return e;
}

// `count` entries in BOSTON, each named after its number.
std::vector<std::string> bostonians(int count) {
  std::vector<std::string> out;
  for (int i = 1; i <= count; ++i) {
    out.push_back(
        pelidor::testing::entryBytes(entry("PERSON" + std::to_string(i) + "!A!!!", "BOSTON")));
  }
  return out;
}

struct Search : ::testing::Test {
  TestProgram t;
  std::string bytes;
  void use(const std::vector<std::string>& records) {
    bytes = pelidor::testing::pldFile({}, records);
    pelidor::testing::writeFileBytes(t.driveA() / "LIST.PLD", bytes);
    t.program().selectedFile = "A:LIST.PLD";
  }
  int run() {
    int status = t.run([](shell::Program& p) { datafile::withSelectedFile(p, searchRecords); });
    EXPECT_EQ(pelidor::testing::readFileBytes(t.driveA() / "LIST.PLD"), bytes)
        << "a search never writes";
    return status;
  }
};

TEST_F(Search, Menu) {
  use(bostonians(1));
  t.type("\r");
  EXPECT_EQ(run(), -1);
  EXPECT_TRUE(t.shows(1, 32, " SEARCH RECORDS "));
  EXPECT_TRUE(t.shows(6, 34, "SEARCH MENU"));
  EXPECT_EQ(t.fg(6, 34), 14);
  EXPECT_TRUE(t.shows(8, 28, "1     NAME"));
  EXPECT_TRUE(t.shows(10, 28, "3     STREET/BOX ADDRESS"));
  EXPECT_TRUE(t.shows(15, 28, "8     ID CODE"));
  EXPECT_TRUE(t.shows(18, 29, "ENTER OPTION NUMBER: "));
  for (const std::string& leave :
       {kEsc, std::string(" \r"), std::string("0\r"), std::string("9\r\r")}) {
    TestProgram u;
    pelidor::testing::writeFileBytes(u.driveA() / "LIST.PLD", bytes);
    u.program().selectedFile = "A:LIST.PLD";
    u.type(leave);
    EXPECT_EQ(u.run([](shell::Program& p) { datafile::withSelectedFile(p, searchRecords); }), -1)
        << leave;
  }
}

TEST_F(Search, TitlesAndKeyFields) {
  struct Case {
    int mode, column, longest;
    const char* title;
  };
  const std::vector<Case> cases = {
      {1, 28, 25, " SEARCH RECORDS BY NAME "},
      {2, 24, 25, " SEARCH RECORDS BY ORGANIZATION "},
      {3, 21, 20, " SEARCH RECORDS BY STREET/BOX ADDRESS "},
      {4, 28, 18, " SEARCH RECORDS BY CITY "},
      {5, 23, 2, " SEARCH RECORDS BY STATE/PROVINCE "},
      // As wide as the entry form's fields: 12345-6789 and +1 (212) 555-7890.
      {6, 25, 10, " SEARCH RECORDS BY POSTAL CODE "},
      {7, 22, 17, " SEARCH RECORDS BY TELEPHONE NUMBER "},
      {8, 27, 7, " SEARCH RECORDS BY ID CODE "},
  };
  for (const Case& c : cases) {
    TestProgram u;
    pelidor::testing::writeFileBytes(u.driveA() / "LIST.PLD", pelidor::testing::pldFile({}, {}));
    u.program().selectedFile = "A:LIST.PLD";
    u.type(std::to_string(c.mode) + "\r");
    u.run([](shell::Program& p) { datafile::withSelectedFile(p, searchRecords); });
    EXPECT_EQ(titleColumn(static_cast<SearchMode>(c.mode)), c.column);
    EXPECT_TRUE(u.shows(1, c.column, c.title));
    EXPECT_TRUE(u.shows(3, 1, "ENTER STRING TO BE USED AS SEARCH KEY:"));
    EXPECT_EQ(u.text(3, 41, c.longest + 1),
              std::string(static_cast<std::size_t>(c.longest), '_') + " ")
        << "mode " << c.mode;
  }
}

TEST_F(Search, QuestionsAndTheirColumns) {
  use(bostonians(1));
  // The name mode asks all three; Esc is ignored at each.
  t.type("1\rPERSON\r\x1b\r");
  EXPECT_EQ(run(), 129);  // the script ends at the second question
  EXPECT_TRUE(t.shows(5, 1, "IGNORE LETTER CASE?  N"));
  EXPECT_EQ(t.fg(5, 22), 7);
  EXPECT_TRUE(t.shows(5, 29, "LIST ALL?  Y"));
  EXPECT_EQ(t.fg(5, 40), 14);
  EXPECT_TRUE(t.program().console().cursorShown);
  EXPECT_EQ(t.program().console().column, 40);

  // The telephone mode asks no case question.
  TestProgram u;
  pelidor::testing::writeFileBytes(u.driveA() / "LIST.PLD", bytes);
  u.program().selectedFile = "A:LIST.PLD";
  u.type("7\r555\ry");
  u.run([](shell::Program& p) { datafile::withSelectedFile(p, searchRecords); });
  EXPECT_TRUE(u.shows(5, 1, "LIST ALL?  Y"));
  EXPECT_TRUE(u.shows(5, 19, "DISPLAY ENTIRE RECORD?  Y"));
  EXPECT_EQ(u.program().console().column, 43);
}

// One-line matches: 14 on the left, the 15th at the top of the right half, the 29th after the
// pause on a cleared page.
TEST_F(Search, OneLineMatchesFillBothHalves) {
  use(bostonians(30));
  t.type("4\rBOST\r\r\rn");
  EXPECT_EQ(run(), 129);  // the script ends at the pause before the 29th
  EXPECT_TRUE(t.shows(5, 1, " 1     BOSTON"));
  EXPECT_EQ(t.fg(5, 2), 14);
  EXPECT_TRUE(t.shows(18, 1, " 14    BOSTON"));
  EXPECT_TRUE(t.shows(5, 40, " 15    BOSTON"));
  EXPECT_TRUE(t.shows(18, 40, " 28    BOSTON"));
  EXPECT_TRUE(t.shows(20, 15, "TO CONTINUE, PRESS ANY KEY; TO STOP, PRESS <ESC>"));
  EXPECT_EQ(t.fg(20, 15), 14);

  TestProgram u;
  pelidor::testing::writeFileBytes(u.driveA() / "LIST.PLD", bytes);
  u.program().selectedFile = "A:LIST.PLD";
  u.type("4\rBOST\r\r\rn").pause(10).type("x");
  u.run([](shell::Program& p) { datafile::withSelectedFile(p, searchRecords); });
  EXPECT_TRUE(u.shows(5, 1, " 29    BOSTON"));
  EXPECT_TRUE(u.shows(6, 1, " 30    BOSTON"));
  EXPECT_EQ(u.row(7), "");
  EXPECT_EQ(u.text(5, 40, 10), std::string(10, ' '));
  EXPECT_TRUE(u.shows(20, 30, "ALL RECORDS SEARCHED"));
  EXPECT_EQ(u.fg(20, 30), u.program().colours.accent);
  EXPECT_TRUE(u.shows(21, 1, std::string(80, '\xC4')));
  EXPECT_TRUE(u.shows(22, 10, "FOR NEW SEARCH IN CITY MODE"));
  EXPECT_TRUE(u.shows(22, 55, "PRESS <S>"));
  EXPECT_TRUE(u.shows(23, 10, "FOR NEW SEARCH IN DIFFERENT MODE"));
  EXPECT_TRUE(u.shows(23, 55, "PRESS <N>"));
  EXPECT_TRUE(u.shows(24, 10, "TO RETURN TO MAIN MENU"));
}

// Two-line matches: seven to a page, the 8th after the pause at row 5.
TEST_F(Search, TwoLineMatchesSevenToAPage) {
  use(bostonians(8));
  t.type("4\rBOSTON\r\r\r\r");
  EXPECT_EQ(run(), 129);
  EXPECT_TRUE(t.shows(5, 1, " 1     PERSON1, A"));
  EXPECT_TRUE(t.shows(6, 30, "BOSTON"));
  EXPECT_TRUE(t.shows(17, 1, " 7     PERSON7, A"));
  EXPECT_TRUE(t.shows(20, 15, "TO CONTINUE, PRESS ANY KEY; TO STOP, PRESS <ESC>"));

  TestProgram u;
  pelidor::testing::writeFileBytes(u.driveA() / "LIST.PLD", bytes);
  u.program().selectedFile = "A:LIST.PLD";
  u.type("4\rBOSTON\r\r\r\r").pause(10).type(" ");
  u.run([](shell::Program& p) { datafile::withSelectedFile(p, searchRecords); });
  EXPECT_TRUE(u.shows(5, 1, " 8     PERSON8, A"));
  EXPECT_EQ(u.row(7), "");
}

TEST_F(Search, NoPauseWhenOnlyDeletedEntriesFollowAFullPage) {
  std::vector<std::string> records = bostonians(7);
  records.push_back(pelidor::testing::deletedBytes());
  records.push_back(pelidor::testing::deletedBytes());
  use(records);
  t.type("4\rBOSTON\r\r\r\r").pause(10).type("\r");
  EXPECT_EQ(run(), -1);
  EXPECT_TRUE(t.shows(17, 1, " 7 "));
  EXPECT_TRUE(t.shows(20, 30, "ALL RECORDS SEARCHED"));
}

TEST_F(Search, FileWithoutLiveEntriesEndsAtOnce) {
  use({pelidor::testing::deletedBytes()});
  t.type("4\rBOSTON\r\r\r\r").pause(10).type("c");
  EXPECT_EQ(run(), 129);
  EXPECT_TRUE(t.shows(20, 30, "ALL RECORDS SEARCHED"));
  // "C" in the end form reaches the end again at once: a second beep.
  EXPECT_EQ(t.terminal().beeps, 2);
  EXPECT_EQ(t.row(5), "");
}

TEST_F(Search, WhatMatches) {
  std::vector<std::string> records = {
      pelidor::testing::entryBytes(entry("Smith!Ann!!!", "BOSTON", "5551212")),
      pelidor::testing::entryBytes(entry("SMITH!BOB!!!", "BOSTONIA", "8055551212")),
      pelidor::testing::entryBytes(entry("smith!cy!!!", "boston", "")),
  };
  // Canadian and ZIP+4 codes, and a city with the accented letters of the code page.
  FixtureEntry canadian = entry("LAVAL!DANA!!!",
                                "Montr\x82"
                                "al",
                                "4185551212");
  canadian.state = "QC";
  canadian.postalCode = "H2X3K4";
  records.push_back(pelidor::testing::entryBytes(canadian));
  FixtureEntry zip9 = entry("JONES!AL!!!",
                            "\x90"
                            "CRIN \xa4\x81\x86\x84\x94\x91\x87",
                            "");
  zip9.postalCode = "021081234";
  records.push_back(pelidor::testing::entryBytes(zip9));
  struct Case {
    std::string keys;                // mode, key and answers; list all "Y", one line per match
    std::vector<std::string> lines;  // rows 5, 6, ... from column 1
  };
  const std::vector<Case> cases = {
      {"1\rsmith\ry", {" 1     Smith, Ann ", " 2     SMITH, BOB ", " 3     smith, cy "}},
      {"1\rsmith\rn", {" 3     smith, cy "}},
      // The name mode looks in the name line, not in the stored form.
      {"1\rSMITH, B\r\r", {" 2     SMITH, BOB "}},
      {"1\rSMITH!\r\r", {}},
      // Trailing spaces of the field count: "BOSTON " is not in BOSTONIA.
      {"4\rBOSTON \r\r", {" 1     BOSTON "}},
      {"4\rboston\ry", {" 1     BOSTON ", " 2     BOSTONIA", " 3     boston "}},
      // State and postal code keys are taken in capitals; no case question.
      {"5\rma\r", {" 1     MA", " 2     MA", " 3     MA", " 5     MA"}},
      {"6\r02108\r", {" 1     02108 ", " 2     02108 ", " 3     02108 ", " 5     02108-1234"}},
      // The telephone key is compared with the stored digits; the line shows the number.
      {"7\r5551\r", {" 1           555-1212", " 2     (805) 555-1212", " 4     (418) 555-1212"}},
      // The telephone key is read as the form reads a number: its punctuation is dropped.
      {"7\r 555\r", {" 1           555-1212", " 2     (805) 555-1212", " 4     (418) 555-1212"}},
      {"7\r(805) 555-1212\r", {" 2     (805) 555-1212"}},
      {"7\r+1 805.555.1212\r", {" 2     (805) 555-1212"}},
      {"7\r555-1212\r",
       {" 1           555-1212", " 2     (805) 555-1212", " 4     (418) 555-1212"}},
      // The postal key as the program prints it, or written with a dash, in small letters.
      {"6\rH2X 3K4\r", {" 4     H2X 3K4"}},
      {"6\rh2x-3k4\r", {" 4     H2X 3K4"}},
      {"6\r02108-1234\r", {" 5     02108-1234"}},
      {"6\r08 1\r", {" 5     02108-1234"}},
      // Ignoring letter case folds the code page's accented pairs too.
      {"4\rMONTR\x90"
       "AL\ry",
       {" 4     Montr\x82"
        "al"}},
      {"4\rMONTR\x90"
       "AL\rn",
       {}},
      {"4\r\x82"
       "crin \xa5\x9a\x8f\x8e\x99\x92\x80\ry",
       {" 5     \x90"
        "CRIN \xa4\x81\x86\x84\x94\x91\x87"}},
      // Two spaces match where two spaces stand, the field's trailing spaces included.
      {"4\r  \r\r",
       {" 1     BOSTON ", " 2     BOSTONIA", " 3     boston ",
        " 4     Montr\x82"
        "al ",
        " 5     \x90"
        "CRIN "}},
  };
  for (const Case& c : cases) {
    TestProgram u;
    std::string list = pelidor::testing::pldFile({}, records);
    pelidor::testing::writeFileBytes(u.driveA() / "LIST.PLD", list);
    u.program().selectedFile = "A:LIST.PLD";
    u.type(c.keys + "\rn").pause(10).type("\r");
    EXPECT_EQ(u.run([](shell::Program& p) { datafile::withSelectedFile(p, searchRecords); }), -1)
        << c.keys;
    for (std::size_t i = 0; i < 5; ++i) {
      int row = 5 + static_cast<int>(i);
      if (i < c.lines.size()) {
        EXPECT_TRUE(u.shows(row, 1, c.lines[i])) << c.keys;
      } else {
        EXPECT_EQ(u.row(row), "") << c.keys;
      }
    }
    EXPECT_TRUE(u.shows(20, 30, "ALL RECORDS SEARCHED")) << c.keys;
  }
}

// Ignoring letter case matches every accented letter with its plain letter, in the key and in
// the field alike; a name key of two words also finds the name said first name first; a search
// that finds nothing says so under the empty results.
TEST_F(Search, AccentsCaseAndNameOrder) {
  auto person = [](const std::string& name, const std::string& city) {
    return pelidor::testing::entryBytes(entry(name, city));
  };
  FixtureEntry cafe = entry("Caf\x82 Ni\xa4o", "SAO PAULO");
  cafe.nameMode = 'B';
  const std::vector<std::string> records = {
      person("GARCIA!MARIA!!!",
             "MONTR\x90"
             "AL"),  // 1: MONTRÉAL
      person("C\x93T\x82!JEAN!!!",
             "Qu\x82"
             "bec"),                              // 2: CôTé, Québec
      person("SMITH!JOHN!A.!!", "montreal"),      // 3
      pelidor::testing::entryBytes(cafe),         // 4: Café Niño, a business
      person("MU\xa5OZ!JOS\x90!!!", "Montreal"),  // 5: MUÑOZ, JOSÉ
  };
  struct Case {
    std::string mode, key;
    char ignoreCase;
    std::vector<int> found;  // record numbers, in order; none: the no-match message
  };
  const Case cases[] = {
      {"4", "montreal", 'y', {1, 3, 5}},
      {"4", "montreal", 'n', {3}},
      {"4",
       "MONTR\x90"
       "AL",
       'y',
       {1, 3, 5}},
      {"4",
       "MONTR\x90"
       "AL",
       'n',
       {1}},
      {"4", "quebec", 'y', {2}},
      {"4", "zurich", 'y', {}},
      {"1", "cote", 'y', {2}},
      {"1", "maria garcia", 'y', {1}},
      {"1",
       "Maria Garc\xa1"
       "a",
       'y',
       {1}},
      {"1", "Maria Garcia", 'n', {}},
      {"1", "john a. smith", 'y', {3}},
      {"1", "jos\x82 mu\xa4oz", 'y', {5}},
      {"1", "GARCIA!MARIA", 'y', {}},  // a key in the stored form is taken as it is
      {"1", "cafe nino", 'y', {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode + " " + c.key + " " + c.ignoreCase);
    TestProgram u;
    pelidor::testing::writeFileBytes(u.driveA() / "LIST.PLD",
                                     pelidor::testing::pldFile({}, records));
    u.program().selectedFile = "A:LIST.PLD";
    u.type(c.mode + "\r" + c.key + "\r" + c.ignoreCase + "\rn").pause(10).type("\r");
    EXPECT_EQ(u.run([](shell::Program& p) { datafile::withSelectedFile(p, searchRecords); }), -1);
    for (std::size_t i = 0; i < 6; ++i) {
      int row = 5 + static_cast<int>(i);
      if (i < c.found.size()) {
        EXPECT_EQ(u.text(row, 1, 3), " " + std::to_string(c.found[i]) + " ") << "row " << row;
      } else {
        EXPECT_EQ(u.row(row), "") << "row " << row;
      }
    }
    if (c.found.empty()) {
      std::string key = c.ignoreCase == 'y' ? searchKey(SearchMode::name, c.key, true) : c.key;
      std::string message = "NO RECORD MATCHES \"" + key + "\"";
      EXPECT_TRUE(u.shows(19, 41 - static_cast<int>(message.size()) / 2, message));
      EXPECT_EQ(u.fg(19, 41 - static_cast<int>(message.size()) / 2), u.program().colours.accent);
    } else {
      EXPECT_EQ(u.row(19), "");
    }
    EXPECT_TRUE(u.shows(20, 30, "ALL RECORDS SEARCHED"));
  }
  // The key as the name line has it, whatever the order of the words.
  EXPECT_EQ(nameOrderKeys("JOHN A. SMITH"),
            (std::vector<std::string>{"A. SMITH, JOHN", "SMITH, JOHN A."}));
  EXPECT_EQ(nameOrderKeys("MARIA  GARCIA "), (std::vector<std::string>{"GARCIA, MARIA"}));
  EXPECT_TRUE(nameOrderKeys("GARCIA!MARIA X").empty());
  EXPECT_TRUE(nameOrderKeys("GARCIA").empty());
}

TEST_F(Search, OneMatchAtATime) {
  use(bostonians(3));
  // List all "N": the prompt after every match; "C" goes on; "C" after the last gives the end.
  t.type("4\rBOSTON\r\rn\r");
  EXPECT_EQ(run(), 129);
  EXPECT_TRUE(t.shows(5, 1, " 1     PERSON1, A"));
  EXPECT_EQ(t.row(7), "");
  EXPECT_TRUE(t.shows(20, 1, std::string(80, '\xC4')));
  EXPECT_TRUE(t.shows(21, 10, "TO CONTINUE SAME CITY SEARCH"));
  EXPECT_TRUE(t.shows(21, 55, "PRESS <C>"));
  EXPECT_TRUE(t.shows(22, 10, "FOR NEW SEARCH IN CITY MODE"));
  EXPECT_EQ(t.terminal().beeps, 1);

  TestProgram u;
  pelidor::testing::writeFileBytes(u.driveA() / "LIST.PLD", bytes);
  u.program().selectedFile = "A:LIST.PLD";
  u.type("4\rBOSTON\r\rn\r").pause(10).type("c").pause(10).type("c").pause(10).type("c");
  u.run([](shell::Program& p) { datafile::withSelectedFile(p, searchRecords); });
  EXPECT_TRUE(u.shows(9, 1, " 3     PERSON3, A"));
  EXPECT_TRUE(u.shows(20, 30, "ALL RECORDS SEARCHED"));
  EXPECT_EQ(u.row(21), std::string(80, '\xC4'));
}

TEST_F(Search, EscDuringTheScanAndAtAPause) {
  use(bostonians(9));
  // Esc before the first entry; "C" resumes after it, so entry 1 is never examined.
  t.type("4\rBOSTON\r\rn\r");
  t.key(kEsc).pause(10).type("c");
  EXPECT_EQ(run(), 129);
  EXPECT_TRUE(t.shows(5, 1, " 2     PERSON2, A"));
  EXPECT_TRUE(t.shows(21, 10, "TO CONTINUE SAME CITY SEARCH"));

  TestProgram u;
  pelidor::testing::writeFileBytes(u.driveA() / "LIST.PLD", bytes);
  u.program().selectedFile = "A:LIST.PLD";
  u.type("4\rBOSTON\r\r\r\r").pause(10).key(kEsc);
  u.run([](shell::Program& p) { datafile::withSelectedFile(p, searchRecords); });
  EXPECT_EQ(u.text(20, 1, 32), std::string(32, ' '));
  EXPECT_TRUE(u.shows(20, 33, "SEARCH ABORTED"));
  EXPECT_EQ(u.fg(20, 33), u.program().colours.frame);
  EXPECT_TRUE(u.shows(21, 1, std::string(80, '\xC4')));
  EXPECT_TRUE(u.shows(17, 1, " 7 "));
}

TEST_F(Search, EmptyKeyGoesToThePrompt) {
  use(bostonians(2));
  // "C" does nothing without a scan; "S" asks for a key again; "N" shows the menu.
  t.type("4\r\rcs \rn\r");
  EXPECT_EQ(run(), -1);
  EXPECT_TRUE(t.shows(6, 34, "SEARCH MENU"));

  TestProgram u;
  pelidor::testing::writeFileBytes(u.driveA() / "LIST.PLD", bytes);
  u.program().selectedFile = "A:LIST.PLD";
  u.type("4\r\x1b");
  EXPECT_EQ(u.run([](shell::Program& p) { datafile::withSelectedFile(p, searchRecords); }), 129);
  EXPECT_EQ(u.row(5), "");
  EXPECT_EQ(u.row(20), "");
  EXPECT_TRUE(u.shows(21, 1, std::string(80, '\xC4')));
  EXPECT_TRUE(u.shows(22, 10, "FOR NEW SEARCH IN CITY MODE"));
}

TEST_F(Search, KeyOfPunctuationAloneGoesToThePrompt) {
  use(bostonians(2));
  for (const char* keys : {"6\r - \r", "7\r(-)\r"}) {
    TestProgram u;
    pelidor::testing::writeFileBytes(u.driveA() / "LIST.PLD", bytes);
    u.program().selectedFile = "A:LIST.PLD";
    u.type(keys);
    u.run([](shell::Program& p) { datafile::withSelectedFile(p, searchRecords); });
    EXPECT_EQ(u.row(5), "") << keys;  // no questions asked
    EXPECT_TRUE(u.shows(21, 1, std::string(80, '\xC4'))) << keys;
    EXPECT_TRUE(u.shows(22, 10, "FOR NEW SEARCH IN ")) << keys;
  }
}

}  // namespace
}  // namespace pelidor::search
