// SPDX-License-Identifier: GPL-3.0-or-later
// PRINT MAILING LABELS: the printed bytes of each label length against printouts built
// independently from the label layout (tests/fixtures/print/make_golden.py), the questions,
// and the choices for Esc inside a row and for a failing printer.
#include "print/mailing_labels.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/condition.h"
#include "platform/keys.h"
#include "platform/pdf_printer.h"
#include "platform/printer_language.h"
#include "print/print_fixture.h"

namespace pelidor::print {
namespace {

using testing::printFixture;
using testing::runMailingLabels;
using testing::runTool;
using testing::sameBytes;
using testing::selectFixture;
using testing::TempDir;
using testing::TestProgram;

struct LabelCase {
  const char* file;
  const char* answers;  // range, ID codes, across, printer type, length, Enter at the check
  const char* golden;
  long valid;
  long deleted;
};

class LabelLayouts : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelLayouts, PrintsTheLabelsByteForByte) {
  const LabelCase& c = GetParam();
  TestProgram t;
  selectFixture(t, c.file);
  t.type(c.answers).pause(1).type("\r");
  EXPECT_EQ(runMailingLabels(t), -1);
  ASSERT_EQ(t.printer().runs.size(), 1u);
  EXPECT_TRUE(sameBytes(printFixture(c.golden), t.printer().runs[0]));
  EXPECT_TRUE(t.shows(18, 25, "VALID RECORDS PRINTED: " + platform::numberText(c.valid)));
  EXPECT_TRUE(t.shows(19, 25, "DELETED RECORDS FOUND: " + platform::numberText(c.deleted)));
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, LabelLayouts,
    ::testing::Values(LabelCase{"FRIENDS.PLD", "1\r7\rY3DV\r", "labels_dot_V.prn", 6, 1},
                      LabelCase{"FRIENDS.PLD", "1\r7\rN3DS\r", "labels_dot_S.prn", 6, 1},
                      LabelCase{"FRIENDS.PLD", "1\r7\rY3DM\r", "labels_dot_M.prn", 6, 1},
                      LabelCase{"FRIENDS.PLD", "1\r7\rN3D\r\r", "labels_dot_L.prn", 6, 1},
                      LabelCase{"FRIENDS.PLD", "1\r7\rn3dx\r", "labels_dot_X.prn", 6, 1},
                      LabelCase{"BIG.PLD", "1\r35\rN3LS\r", "labels_laser_S.prn", 34, 1},
                      LabelCase{"FRIENDS.PLD", "1\r7\r\r2L\r\r", "labels_laser_L.prn", 6, 1}));

// Esc while a row is gathered: the labels already gathered, and counted, are printed before
// the closing block.
TEST(LabelAbort, EscPartWayThroughARowPrintsTheLabelsGathered) {
  TestProgram t;
  selectFixture(t, "FRIENDS.PLD");
  t.type("1\r7\rN3DS\r");
  platform::MemoryPrinter& printer = t.printer();
  bool typed = false;
  printer.onSend = [&](std::uint64_t, std::string_view) {
    // While the first row prints: keys for the next row's three key checks, Esc the third.
    if (!typed && t.text(16, 27, 21) == "PROCESSING RECORD:  3") {
      t.type("xx").key(platform::keys::kEsc).pause(1).type("\r");
      typed = true;
    }
  };
  EXPECT_EQ(runMailingLabels(t), -1);
  ASSERT_EQ(printer.runs.size(), 1u);
  const std::string& out = printer.runs[0];
  EXPECT_NE(out.find("TREMBLAY"), std::string::npos);  // entry 4 was gathered
  EXPECT_NE(out.find("JANE DOE, PHD"), std::string::npos);
  EXPECT_EQ(out.find("HARRINGTON"), std::string::npos);  // entry 6 was not
  EXPECT_NE(out.find("FILE: FRIENDS, PARTIAL LISTING\r\n"), std::string::npos);
  EXPECT_NE(out.find("VALID LABELS PRINTED 4 "), std::string::npos);
  EXPECT_TRUE(t.shows(16, 32, "PRINTING ABORTED"));
  EXPECT_TRUE(t.shows(18, 25, "VALID RECORDS PRINTED:  4 "));
}

TEST(LabelQuestions, EscIsNoAnswerToLabelsAcross) {
  TestProgram t;
  selectFixture(t, "FRIENDS.PLD");
  t.type("2\r2\rN\x1b\r");  // Esc ignored, Enter takes 1
  t.type("D\r\r").pause(1).type("\r");
  EXPECT_EQ(runMailingLabels(t), -1);
  EXPECT_TRUE(t.shows(8, 59, "1"));
  ASSERT_EQ(t.printer().runs.size(), 1u);
  // One label across, dot matrix, 3.5-inch (the default length): entry 2 alone.
  EXPECT_EQ(t.printer().runs[0].substr(0, 8), "\x1b@\x1bM\x1bz\r\n");
  EXPECT_NE(t.printer().runs[0].find("\r\nPACIFIC SUPPLY CO."), std::string::npos);
}

// Laser sheets hold three 2.63-inch or two 4-inch labels across: a larger answer is refused
// once the length is known, and the labels-across question is asked again in its place.
TEST(LabelQuestions, LaserLabelsAcrossTakesOnlyWhatTheSheetHolds) {
  struct Case {
    const char* answers;  // ID codes, across, printer type, length
    const char* again;    // the answers to labels across when it is asked again
    const char* reason;
  };
  for (const Case& c : {Case{"N3LL", "2", "4-INCH LASER LABELS: AT MOST 2 ACROSS"},
                        Case{"N5LS", "43", "2.63-INCH LASER LABELS: AT MOST 3 ACROSS"}}) {
    SCOPED_TRACE(c.answers);
    TestProgram t;
    selectFixture(t, "FRIENDS.PLD");
    t.type("1\r7\r").type(c.answers).type(c.again).type("\r").pause(1).type("\r");
    std::string shownReason;
    std::string question;
    // While the program waits for the first answer asked again.
    t.onKey(std::string(1, c.again[0]), [&] {
      shownReason = t.text(22, 1, 80);
      question = t.text(8, 33, 27);
    });
    EXPECT_EQ(runMailingLabels(t), -1);
    EXPECT_NE(shownReason.find(c.reason), std::string::npos) << shownReason;
    EXPECT_EQ(question, "LABELS ACROSS PAGE? (1-5) 1");
    char across = c.again[std::strlen(c.again) - 1];
    EXPECT_TRUE(t.shows(8, 59, std::string(1, across)));
    ASSERT_EQ(t.printer().runs.size(), 1u);
    EXPECT_TRUE(t.shows(18, 25, "VALID RECORDS PRINTED:  6 "));
  }
}

// Every layout the questions accept, drawn into a PDF: each label of the range is on the page.
TEST(LabelLayoutsInPdf, EveryLabelOfTheRangeIsOnThePaper) {
  const platform::PrinterLanguage* languages[] = {
      &platform::printerLanguage(platform::PrinterType::dotMatrix),
      &platform::printerLanguage(platform::PrinterType::laser)};
  for (const platform::PrinterLanguage* language : languages) {
    for (const platform::LabelStock& stock : language->labels) {
      for (int across = 1; across <= stock.maxAcross; ++across) {
        std::string answers = "1\r7\rN" + std::to_string(across) +
                              static_cast<char>(language->type) + stock.letter + "\r";
        SCOPED_TRACE(answers);
        TempDir dir;
        TestProgram t;
        selectFixture(t, "FRIENDS.PLD");
        t.usePrinter(platform::makePdfPrinterPort(dir / "labels.pdf", {}));
        t.type(answers).pause(1).type("\r");
        EXPECT_EQ(runMailingLabels(t), -1);
        std::string text = runTool("pdftotext '" + (dir / "labels.pdf").string() + "' -");
        for (const char* name : {"SMITH", "PACIFIC SUPPLY CO.", "DELETED RECORD", "TREMBLAY", "DOE",
                                 "BARTHOLOMEW", "VAN BUREN", "VALID LABELS PRINTED 6"}) {
          EXPECT_NE(text.find(name), std::string::npos) << name << " in\n" << text;
        }
      }
    }
  }
}

}  // namespace
}  // namespace pelidor::print
