// SPDX-License-Identifier: GPL-3.0-or-later
// F1 where the user stands: on every screen and in every field the help page of that place is
// shown, and any key puts back the screen, the cursor and the half-typed answer exactly.
#include "shell/help.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "support/pld_fixture.h"
#include "support/test_program.h"

namespace pelidor::shell {
namespace {

using platform::keys::kF1;
using platform::keys::special;
using testing::entryBytes;
using testing::FixtureEntry;
using testing::pldFile;
using testing::readFileBytes;
using testing::TestProgram;

// F2 ends the help page, F3 marks the moment after it: keys that no screen here acts on.
const std::string kLeaveHelp = special(platform::keys::kScanF1 + 1);
const std::string kAfterHelp = special(platform::keys::kScanF1 + 2);

std::string twoRecords() {
  FixtureEntry a;
  a.name = "SMITH!JOHN!!!";
  a.city = "BOSTON";
  a.state = "MA";
  FixtureEntry b;
  b.nameMode = 'B';
  b.name = "ACME TOOLS";
  b.city = "TORONTO";
  b.state = "ON";
  return pldFile({}, {entryBytes(a), entryBytes(b)});
}

struct Place {
  const char* where;
  std::string keys;           // from the main menu to the question, and the half-typed answer
  const char* heading;        // the help page's title, on row 1
  bool settle = false;        // let the work the keys started finish first
  bool printerFails = false;  // the printer fails at the end of the print run
};

const std::string kAdd = "1\r";
const std::string kDefaults = "1\rSAC\rCA\r\r\r\r";  // city, state, no postal, area or ID code
const std::string kName = kDefaults + "JOHN SMITH\r";

const Place kPlaces[] = {
    {"main menu", "1", "MAIN MENU"},
    {"ADD: default city", kAdd + "SAC", "DEFAULT CITY"},
    {"ADD: default state", kAdd + "\rc", "DEFAULT STATE/PROVINCE"},
    {"ADD: default postal code", kAdd + "SAC\rCA\r958", "DEFAULT POSTAL CODE"},
    {"ADD: default area code", kAdd + "\r\r91", "DEFAULT AREA CODE"},
    {"ADD: default ID code", kAdd + "\r\r\rX", "DEFAULT ID CODE"},
    {"form: name", kDefaults + "JOHN SM", "NAME"},
    {"form: organization", kName + "AC", "ORGANIZATION"},
    {"form: street", kName + "\r12 MA", "STREET/BOX ADDRESS"},
    {"form: city", kName + "\r\rFRES", "CITY"},
    {"form: state", kName + "\r\r\rn", "STATE/PROVINCE"},
    {"form: postal code", kName + "\r\r\r\r95", "POSTAL CODE"},
    {"form: telephone", kName + "\r\r\r\r\r555", "TELEPHONE NUMBER"},
    {"form: ID code", kName + "\r\r\r\r\r\rB-", "ID CODE"},
    {"form: what to do with the record", kName + "\r\r\r\r\r\r\r", "THE RECORD ON THE FORM"},
    {"CHANGE: record number", "2\r1", "RECORD NUMBER"},
    {"DELETE: record number", "3\r", "RECORD NUMBER"},
    {"SORT: order", "4\r", "SORT ORDER"},
    {"SORT: capitals", "4\r1\r", "UPPERCASE"},
    {"SEARCH: field", "5\r1", "SEARCH FIELD"},
    {"SEARCH: key", "5\r1\rSM", "SEARCH KEY"},
    {"DISPLAY: range", "6\r1", "RECORD RANGE"},
    {"PRINT RECORD LISTS: range", "7\r", "RECORD RANGE"},
    {"PRINT MAILING LABELS: range", "8\r", "RECORD RANGE"},
    {"PRINT: ID codes", "7\r1\r2\r", "PRINT ID CODES"},
    {"PRINT: printer type", "7\r1\r2\rN", "PRINTER TYPE"},
    {"PRINT: printer ready", "7\r1\r2\rND", "PRINTER"},
    {"PRINT MAILING LABELS: labels across", "8\r1\r2\rN", "LABELS ACROSS PAGE"},
    {"PRINT MAILING LABELS: length, dot matrix", "8\r1\r2\rN2D", "LENGTH OF LABELS"},
    {"PRINT MAILING LABELS: length, laser", "8\r1\r2\rN2L", "LENGTH OF LABELS"},
    {"PRINT: the printer failed", "7\r1\r2\rND\r", "PRINTER FAILURE", true, true},
    {"SELECT FILES: name", "9\rLI", "DATA FILE NAME"},
    {"MANAGE FILES: option", "10\r", "MANAGE FILES"},
    {"MANAGE FILES: file to use", "10\r2\rLI", "FILE TO USE"},
    {"MANAGE FILES: its drive", "10\r2\rLIST\r", "DRIVE"},
    {"MANAGE FILES: target name", "10\r2\rLIST\r\rNE", "TARGET FILE"},
    {"footer", "4\r1\ry", "WHAT NEXT", true},
};

void expectSameConsole(const platform::Console& before, const platform::Console& after) {
  for (int row = 1; row <= platform::kRows; ++row) {
    EXPECT_EQ(platform::rowText(after, row), platform::rowText(before, row)) << "row " << row;
    for (int column = 1; column <= platform::kColumns; ++column) {
      const platform::Cell& a = platform::cellAt(after, row, column);
      const platform::Cell& b = platform::cellAt(before, row, column);
      if (a.fg != b.fg || a.bg != b.bg) {
        ADD_FAILURE() << "colour differs at (" << row << ", " << column << ")";
        return;
      }
    }
  }
  EXPECT_EQ(after.row, before.row);
  EXPECT_EQ(after.column, before.column);
  EXPECT_EQ(after.cursorShown, before.cursorShown);
  EXPECT_EQ(after.fg, before.fg);
  EXPECT_EQ(after.bg, before.bg);
}

TEST(Help, EveryPlaceShowsItsPageAndComesBackExactly) {
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.where);
    TestProgram t;
    testing::writeFileBytes(t.driveA() / "LIST.PLD", twoRecords());
    t.program().selectedFile = "A:LIST.PLD";
    if (place.printerFails) t.printer().failFinish(platform::condition::deviceFault);
    t.type(place.keys);
    if (place.settle) t.pause(10);
    t.key(kF1);
    t.key(kLeaveHelp);
    t.key(kAfterHelp);
    platform::Console before;
    platform::Console after;
    std::string helpTitle;
    std::string helpFooter;
    t.onKey(kF1, [&] { before = t.program().console(); });
    t.onKey(kLeaveHelp, [&] {
      helpTitle = t.row(1);
      helpFooter = t.row(24);
    });
    t.onKey(kAfterHelp, [&] { after = t.program().console(); });
    t.runMenu();
    EXPECT_NE(helpTitle.find(std::string(" HELP: ") + place.heading + " "), std::string::npos)
        << helpTitle;
    EXPECT_NE(helpFooter.find("PRESS ANY KEY"), std::string::npos) << helpFooter;
    expectSameConsole(before, after);
  }
}

// A record typed with F1 pressed in the middle of every field is stored as the same record
// typed without it.
TEST(Help, AnswersTypedAroundHelpAreStoredUnchanged) {
  const std::vector<std::string> fields = {"DR. JOHN A. SMITH, JR.",
                                           "ACME TOOLS",
                                           "12 MAIN ST",
                                           "FRESNO",
                                           "ca",
                                           "93721",
                                           "5595550000",
                                           "B-7"};
  auto addRecord = [&](bool help) {
    TestProgram t;
    t.program().selectedFile = "A:NEW.PLD";
    t.type("1\r\r\r\r\r");
    for (const std::string& field : fields) {
      t.type(field.substr(0, field.size() / 2));
      if (help) t.key(kF1).type("x");
      t.type(field.substr(field.size() / 2) + "\r");
    }
    t.type("\r\x1b");
    t.runMenu();
    return readFileBytes(t.driveA() / "NEW.PLD");
  };
  std::string plain = addRecord(false);
  EXPECT_NE(plain.find("SMITH!JOHN!A.!JR.!DR."), std::string::npos);
  EXPECT_EQ(addRecord(true), plain);
}

// The help screen keeps the clock of row 1 running; back on a question that runs the clock, it
// catches up at its next tick.
TEST(Help, TheClockRunsOn) {
  TestProgram t;
  t.key(kF1);
  t.pause(2000);
  std::string clockInHelp;
  t.key(kLeaveHelp);
  t.onKey(kLeaveHelp, [&] { clockInHelp = t.text(1, 69, 11); });
  t.pause(1000);
  t.runMenu();
  EXPECT_EQ(clockInHelp, "9:05:35 AM ");
  EXPECT_TRUE(t.shows(1, 69, "9:05:36 AM "));
  EXPECT_TRUE(t.shows(21, 28, "ENTER OPTION NUMBER: "));
}

// F1 on a full page of DISPLAY RECORDS and of SEARCH RECORDS shows the page's help, and the key
// that leaves it brings back that same page, still waiting: F1 turns no page.
TEST(Help, EveryPageOfRecordsShowsItsHelpAndComesBack) {
  std::vector<std::string> entries;
  for (int i = 1; i <= 25; ++i) {
    FixtureEntry e;
    e.name = "ENTRY" + std::to_string(i) + "!ONE!!!";
    entries.push_back(entryBytes(e));
  }
  const std::string helpOnPage = kF1 + kLeaveHelp + kAfterHelp;
  // Each page is let settle before F1, as a scan takes the keys typed ahead of it.
  const struct {
    const char* what;
    std::string start, end;
    std::vector<std::string> firstRecords;  // row 2 or 5 of each page, when F1 is pressed
    int firstRow;
  } journeys[] = {
      {"DISPLAY", "6\r1\r25\r", "\r", {" 1 ", " 11 "}, 2},
      {"SEARCH", "5\r1\rENTRY\r\r\r\r", "\x1b\r", {" 1 ", " 8 "}, 5},
  };
  for (const auto& journey : journeys) {
    SCOPED_TRACE(journey.what);
    TestProgram t;
    testing::writeFileBytes(t.driveA() / "LIST.PLD", pldFile({}, entries));
    t.program().selectedFile = "A:LIST.PLD";
    std::vector<std::pair<std::string, platform::Console>> seen;
    t.onEveryKey([&](const std::string& key) { seen.emplace_back(key, t.program().console()); });
    t.keys(journey.start);
    for (std::size_t page = 0; page < journey.firstRecords.size(); ++page) {
      t.pause(10);
      t.keys(helpOnPage);
    }
    t.keys(journey.end);
    t.runMenu();
    std::size_t pages = 0;
    for (std::size_t i = 0; i + 2 < seen.size(); ++i) {
      if (seen[i].first != kF1) continue;
      SCOPED_TRACE("page " + std::to_string(pages + 1));
      const platform::Console& page = seen[i].second;
      ASSERT_LT(pages, journey.firstRecords.size());
      EXPECT_EQ(
          platform::rowText(page, journey.firstRow, 1, 4),
          journey.firstRecords[pages] + std::string(4 - journey.firstRecords[pages].size(), ' '));
      EXPECT_NE(platform::rowText(page, 1, 1).find(" HELP: "), 0u);
      std::string helpTitle = platform::rowText(seen[i + 1].second, 1);
      EXPECT_NE(helpTitle.find(" HELP: A PAGE OF RECORDS "), std::string::npos) << helpTitle;
      expectSameConsole(page, seen[i + 2].second);
      ++pages;
    }
    EXPECT_EQ(pages, journey.firstRecords.size());
  }
}

// Without a table of pages, or where a screen sets no topic, F1 is an ordinary key.
TEST(Help, NoPageNoHelp) {
  TestProgram t(false);
  t.program().helpTopic = HelpTopic::mainMenu;
  t.key(kF1);
  t.runMenu();
  EXPECT_EQ(t.terminal().beeps, 1);  // the option field refuses it
  EXPECT_TRUE(t.shows(6, 36, "MAIN MENU"));
}

}  // namespace
}  // namespace pelidor::shell
