// SPDX-License-Identifier: GPL-3.0-or-later
// The print questions, the printer check and the run summary, on their own and as the print
// commands' cancel paths.
#include "print/print_setup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/keys.h"
#include "platform/printer_destination.h"
#include "print/print_fixture.h"
#include "shell/screen.h"

namespace pelidor::print {
namespace {

using testing::fileNamesIn;
using testing::readFileBytes;
using testing::runMailingLabels;
using testing::runRecordLists;
using testing::selectFixture;
using testing::TempDir;
using testing::TestProgram;

// One typed script and the letter askIdCodes must both return and leave on the screen.
struct IdAnswer {
  const char* keys;
  char answer;
};

TEST(PrintQuestions, IdCodesTakeEnterYOrNAndIgnoreOtherKeys) {
  // Enter alone takes the default Y, a lower-case letter comes back as a capital, and in "7y" the
  // 7 is passed over so that the y answers.
  for (IdAnswer c : {IdAnswer{"\r", 'Y'}, IdAnswer{"n", 'N'}, IdAnswer{"7y", 'Y'}}) {
    TestProgram t;
    t.type(c.keys);
    std::optional<char> answer;
    t.run([&](shell::Program& p) { answer = askIdCodes(p); });
    // Stops the test here if the question was cancelled, because the next line reads the
    // optional's value.
    ASSERT_TRUE(answer) << c.keys;
    EXPECT_EQ(*answer, c.answer) << c.keys;
    EXPECT_TRUE(t.shows(8, 1, std::string("PRINT ID CODES? (Y/N) ") + c.answer));
    // The prompt fills 22 columns, so the answer stands in column 23. Colour 7 marks an answer
    // that was given; a default still waiting is shown in 14.
    EXPECT_EQ(t.fg(8, 23), 7);
  }
}

TEST(PrintQuestions, ADigitLeavesTheDefaultShown) {
  TestProgram t;
  t.type("7");  // then the script runs out: the question is still waiting
  t.run([](shell::Program& p) { askIdCodes(p); });
  EXPECT_TRUE(t.shows(8, 23, "Y"));
  EXPECT_EQ(t.fg(8, 23), 14);
}

TEST(PrintQuestions, SpaceAtPrinterTypeCancelsLikeEsc) {
  for (const char* key : {" ", "\x1b"}) {
    TestProgram t;
    t.type(key);
    // Starts with a value, so that finding it empty afterwards proves askPrinterType returned no
    // type.
    std::optional<PrinterType> type = PrinterType::laser;
    t.run([&](shell::Program& p) { type = askPrinterType(p); });
    EXPECT_FALSE(type);
    // The two spaces at the end check that no letter is left in the answer's place.
    EXPECT_TRUE(t.shows(10, 1, "PRINTER TYPE? (D=Dot Matrix, L=Laser)  "));
    EXPECT_FALSE(t.program().console().cursorShown);
  }
}

TEST(PrintQuestions, CheckPrinterOnTiWaitsForTheReadyStatus) {
  TestProgram t;
  // With this profile checkPrinter asks the printer for its status; the test after this one leaves
  // the profile alone and gets through without it.
  t.program().profile = 1;
  t.program().enterKeyLabel = "PRESS <RETURN>";
  // The reply 199 turns the first Enter down, and 198 lets the Enter of the second run through.
  t.printer().statusReplies = {199, 198};
  t.type("x\r");
  bool proceed = false;
  t.run([&](shell::Program& p) { proceed = checkPrinter(p); });
  // The first Enter found the printer not ready; the script then ran out.
  EXPECT_FALSE(proceed);
  // The ignored "x" and the refused Enter make one beep between them.
  EXPECT_EQ(t.terminal().beeps, 1);
  EXPECT_TRUE(
      t.shows(14, 1, "CHECK PRINTER AND PAPER.  TO PRINT, PRESS <RETURN>; TO STOP, PRESS <ESC>."));
  EXPECT_TRUE(t.shows(
      16, 1, "Printer is not ready.  Make sure printer is on-line, check cable and paper."));
  EXPECT_EQ(t.fg(16, 1), t.program().colours.alert);

  // The same program is run again with its screen as it was, so the empty row 16 below shows that
  // an accepted Enter also clears the "not ready" message.
  t.type("\r");
  t.run([&](shell::Program& p) { proceed = checkPrinter(p); });
  EXPECT_TRUE(proceed);
  EXPECT_EQ(t.row(16), "");
}

TEST(PrintQuestions, CheckPrinterElsewhereNeverReadsTheStatus) {
  TestProgram t;
  t.printer().status = 0;  // switched off
  t.type("\r");
  bool proceed = false;
  t.run([&](shell::Program& p) { proceed = checkPrinter(p); });
  EXPECT_TRUE(proceed);
  EXPECT_EQ(t.terminal().beeps, 0);
}

TEST(PrintQuestions, SummaryRowsAndFooter) {
  TestProgram t;
  // The "x" is ignored; "P" ends the summary with true, which means print again.
  t.type("xP");
  bool again = false;
  // The total of 10 is passed on its own and is not the sum of the counters 3 and 1. Each number
  // is shown with a place for its sign before it and a space after it.
  t.run([&](shell::Program& p) { again = showPrintSummary(p, shell::PrintCounters{3, 1}, 10); });
  EXPECT_TRUE(again);
  EXPECT_TRUE(t.shows(18, 25, "VALID RECORDS PRINTED:  3 "));
  EXPECT_TRUE(t.shows(19, 25, "DELETED RECORDS FOUND:  1 "));
  EXPECT_TRUE(t.shows(20, 25, "TOTAL FILE RECORDS:     10 "));
  EXPECT_EQ(t.fg(20, 25), t.program().colours.accent);
  EXPECT_TRUE(t.shows(23, 10, "TO PRINT AGAIN"));
  EXPECT_TRUE(t.shows(23, 55, "PRESS <P>"));
  EXPECT_TRUE(t.shows(24, 10, "TO RETURN TO MAIN MENU"));
}

// A cancelled question sends nothing and shows the summary with zero counts.
struct CancelCase {
  // Becomes the last part of the test's name, so it must be unique in the list and hold no spaces
  // or punctuation.
  const char* name;
  bool labels;
  // The keys up to and including the one that cancels; the test itself adds the Enter that leaves
  // the summary.
  const char* keys;
};

class PrintCancel : public ::testing::TestWithParam<CancelCase> {};

TEST_P(PrintCancel, SendsNothingAndShowsZeros) {
  const CancelCase& c = GetParam();
  TestProgram t;
  selectFixture(t, "FRIENDS.PLD");
  t.type(c.keys).type("\r");
  // One Enter is left after the cancelling key, so the command gets back to its caller only if the
  // summary takes it.
  EXPECT_EQ(c.labels ? runMailingLabels(t) : runRecordLists(t), -1);
  EXPECT_EQ(t.printer().sends, 0u);
  EXPECT_TRUE(t.shows(18, 25, "VALID RECORDS PRINTED:  0 "));
  EXPECT_TRUE(t.shows(19, 25, "DELETED RECORDS FOUND:  0 "));
  EXPECT_TRUE(t.shows(20, 25, "TOTAL FILE RECORDS:     7 "));
  EXPECT_TRUE(t.shows(23, 10, "TO PRINT AGAIN"));
}

// The keys follow the order of the questions: range, ID codes, labels across (labels only),
// printer type, length (labels only), printer check. "9" cancels at once because the file has 7
// records. At labels across Esc is ignored and the "0" cancels; its literal is split because
// "\x1b0" would be read as one longer hexadecimal code.
INSTANTIATE_TEST_SUITE_P(Paths, PrintCancel,
                         ::testing::Values(CancelCase{"ListRangeRefused", false, "9\r"},
                                           CancelCase{"ListIdEsc", false, "1\r7\r\x1b"},
                                           CancelCase{"ListTypeSpace", false, "1\r7\rY "},
                                           CancelCase{"ListCheckEsc", false, "1\r7\rYD\x1b"},
                                           CancelCase{"LabelsAcrossZero", true,
                                                      "1\r7\rY\x1b"
                                                      "0"},
                                           CancelCase{"LabelsAcrossSpace", true, "1\r7\rY "},
                                           CancelCase{"LabelsLengthEsc", true, "1\r7\rY3L\x1b"},
                                           CancelCase{"LabelsCheckEsc", true, "1\r7\rY3DV\x1b"}),
                         [](const ::testing::TestParamInfo<CancelCase>& param) {
                           return param.param.name;
                         });

TEST(PrintCancel, EscAtTheCheckShowsPrintingAborted) {
  TestProgram t;
  selectFixture(t, "FRIENDS.PLD");
  t.type("1\r7\rYD\x1b\r");
  runRecordLists(t);
  // Compares the whole row, so nothing else may be left on it; the words start in column 32, where
  // the colour is checked.
  EXPECT_EQ(t.row(16), std::string(31, ' ') + "PRINTING ABORTED");
  EXPECT_EQ(t.fg(16, 32), t.program().colours.frame);
}

TEST(PrintQuestions, LabelQuestionsStandWhereTheirAnswersGo) {
  TestProgram t;
  selectFixture(t, "FRIENDS.PLD");
  t.type("1\r7\rN4L");  // the script ends at the length question
  runMailingLabels(t);
  EXPECT_TRUE(t.shows(8, 33, "LABELS ACROSS PAGE? (1-5) 4"));
  EXPECT_TRUE(t.shows(12, 1, "LENGTH OF LABELS? (S=2.63\", L=4\") L"));
  EXPECT_EQ(t.fg(12, 35), 14);  // the default, not yet answered

  // Dot matrix offers five lengths where laser offers two. Here X is typed, so the script ends one
  // question later and the letter has the colour of a given answer.
  TestProgram d;
  selectFixture(d, "FRIENDS.PLD");
  d.type("1\r7\rN2DX");
  runMailingLabels(d);
  EXPECT_TRUE(d.shows(12, 1, "LENGTH OF LABELS? (V=2.5\", S=3\", M=3.25\", L=3.5\", X=4\") X"));
  EXPECT_EQ(d.fg(12, 57), 7);
}

TEST(PrintQuestions, PRunsTheCommandAgainFromItsFirstScreen) {
  TestProgram t;
  selectFixture(t, "FRIENDS.PLD");
  // The first round lists records 1 to 7 on the dot matrix printer. After "P" the answers are 2,
  // Enter for the end of the range, N and L, which print a single record on the laser printer.
  t.type("1\r7\rYD\r").pause(1).type("P2\r\rNL\r").pause(1).type("\r");
  EXPECT_EQ(runRecordLists(t), -1);
  ASSERT_EQ(t.printer().runs.size(), 2u);
  // These first bytes show that the second run took the new printer type. The literal is split
  // because E is a hexadecimal digit and would join the code before it.
  EXPECT_EQ(t.printer().runs[1].substr(0, 2),
            "\x1b"
            "E");
  EXPECT_TRUE(t.shows(18, 25, "VALID RECORDS PRINTED:  1 "));
}

// After every print run the summary names, on row 21, where the printout went: the file with
// its full path (the name a PDF folder gave it included), or the command.
TEST(PrintSummary, NamesWhereThePrintoutWent) {
  TempDir dir;
  std::filesystem::create_directory(dir / "pdf");
  // Both command cases write this file. "cat >" empties it first, so after the loop it holds the
  // output of the last case, the PDF.
  const std::string piped = (dir / "piped").string();
  struct Case {
    std::string destination;
    std::string words;
    std::string where;  // empty: the one file in the PDF folder
  };
  for (const Case& c :
       {Case{(dir / "out.prn").string(), "PRINTED INTO THE FILE ", (dir / "out.prn").string()},
        Case{"pdf:" + (dir / "pdf").string(), "DRAWN INTO THE PDF ", ""},
        Case{"|cat > " + piped, "PIPED TO THE COMMAND ", "cat > " + piped},
        Case{"pdf:|cat > " + piped, "DRAWN INTO A PDF FOR THE COMMAND ", "cat > " + piped}}) {
    SCOPED_TRACE(c.destination);
    TestProgram t;
    selectFixture(t, "FRIENDS.PLD");
    t.usePrinter(platform::makePrinterPort(c.destination, 2000));
    // The pause separates the Enter that starts printing from the one meant for the summary, since
    // label printing checks the keyboard as well.
    t.type("1\r7\rN3DS\r").pause(1).type("\r");
    EXPECT_EQ(runMailingLabels(t), -1);
    std::string where = c.where;
    if (where.empty()) {
      std::vector<std::string> pdfs = fileNamesIn(dir / "pdf");
      // The name is chosen during the run and can only be read from the folder, which must hold
      // exactly one file.
      ASSERT_EQ(pdfs.size(), 1u);
      where = (dir / "pdf" / pdfs[0]).string();
    }
    std::string line = c.words + where;
    // The subtraction below is unsigned and would wrap for a line wider than the screen, as a long
    // temporary path could make it.
    ASSERT_LE(line.size(), 80u);
    // The line is centred: with 51 characters, 29 columns are free, 29 / 2 gives 14, and the text
    // starts in column 15.
    EXPECT_TRUE(t.shows(21, static_cast<int>(80 - line.size()) / 2 + 1, line));
    EXPECT_TRUE(t.shows(18, 25, "VALID RECORDS PRINTED:  6 "));
  }
  EXPECT_EQ(readFileBytes(dir / "piped").substr(0, 5), "%PDF-");
}

// A destination that can't be written is told when print is chosen, before any question.
TEST(PrintSummary, AnUnwritableDestinationIsToldBeforeTheQuestions) {
  for (std::string destination : {"no-such-folder/out.prn", "pdf:no-such-folder/out.pdf"}) {
    for (auto command : {runRecordLists, runMailingLabels}) {
      TestProgram t;
      selectFixture(t, "FRIENDS.PLD");
      t.usePrinter(platform::makePrinterPort(destination, 2000));
      // The one key typed is for "Press any key"; a question asked by mistake would take it
      // instead.
      t.type("\r");
      EXPECT_EQ(command(t), -1);
      // The first "n" of either destination begins "no-such-folder", so this drops "pdf:", which
      // the message leaves out.
      std::string path = destination.substr(destination.find('n'));
      EXPECT_TRUE(t.shows(18, 1, "Printer failure: " + path + ": No such file or directory"));
      EXPECT_EQ(t.fg(18, 1), t.program().colours.alert);
      EXPECT_TRUE(t.shows(
          19, 1, "Nothing was printed: check where --printer sends the printout.  Press any key."));
      EXPECT_EQ(t.row(6), "");  // no record range question
      EXPECT_EQ(t.program().helpTopic, shell::HelpTopic::printerUnwritable);
    }
  }
}

// Control characters of a reason (here in the destination's name) are shown escaped, never
// sent to the terminal as they are.
TEST(PrintSummary, AFailureShowsControlCharactersEscaped) {
  TestProgram t;
  selectFixture(t, "FRIENDS.PLD");
  // The name holds a real escape and a real bell code. Its folder does not exist, so the whole
  // name comes back in the reason.
  t.usePrinter(platform::makePrinterPort("gone\x1b[2J\x07/out.prn", 2000));
  t.type("\r");
  EXPECT_EQ(runRecordLists(t), -1);
  // The doubled backslashes stand for single ones on the screen: the escape code appears as the
  // four characters \x1b.
  EXPECT_TRUE(
      t.shows(18, 1, "Printer failure: gone\\x1b[2J\\x07/out.prn: No such file or directory"))
      << t.row(18);
}

}  // namespace
}  // namespace pelidor::print
