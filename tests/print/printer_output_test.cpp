// The printer output model: the column counter, line ends and the line width, and the counter
// after a send the printer took only part of.
#include "print/printer_output.h"

#include <gtest/gtest.h>

#include "print/print_fixture.h"

namespace pelidor::print {
namespace {

using platform::End;
using testing::TestProgram;

struct CounterCase {
  const char* name;
  std::string text;
  int column;  // the counter after sending `text` (join)
  std::string bytes;
};

TEST(PrinterOutput, ColumnCounterRules) {
  const CounterCase cases[] = {
      {"printable", "ABC", 3, "ABC"},
      {"laser pitch sequence", "\x1b(s16.66H", 8, "\x1b(s16.66H"},
      {"carriage return gets its line feed", "AB\rC", 1, "AB\r\nC"},
      {"backspace", "AB\b", 1, "AB\b"},
      {"backspace at column 0", "\b", 0, "\b"},
      {"form feed, shift codes, escape", "\x0c\x0e\x0f\x1b", 0, "\x0c\x0e\x0f\x1b"},
      {"line feed", "A\n", 1, "A\n"},
      {"code-page-437 letters", "\x82\xe1", 2, "\x82\xe1"},
  };
  for (const CounterCase& c : cases) {
    TestProgram t;
    Printer out(t.program(), 1);
    printerText(out, c.text, End::join);
    EXPECT_EQ(out.column, c.column) << c.name;
    EXPECT_EQ(t.printer().current, c.bytes) << c.name;
  }
}

TEST(PrinterOutput, LineEndsAreOneCarriageReturnAndOneLineFeed) {
  TestProgram t;
  Printer out(t.program(), 1);
  printerText(out, "A", End::newline);
  printerText(out, "\r", End::join);
  printerNumber(out, 5, End::newline);
  printerNumber(out, -12, End::join);
  EXPECT_EQ(t.printer().current, "A\r\n\r\n 5 \r\n-12 ");
  EXPECT_EQ(out.column, 4);
}

TEST(PrinterOutput, TabEndsTheLineWhenPastTheColumn) {
  TestProgram t;
  Printer out(t.program(), 1);
  printerText(out, "\x1b@\x1bP\x1by", End::join);
  printerTab(out, 0);  // the counter stands at 3
  printerTab(out, 4);
  printerText(out, "X", End::join);
  printerTab(out, 5);  // already there: nothing
  printerTab(out, 2);
  EXPECT_EQ(t.printer().current, "\x1b@\x1bP\x1by\r\n   X\r\n ");
  EXPECT_EQ(out.column, 1);
}

TEST(PrinterOutput, APrintableByteReachingTheWidthEndsTheLine) {
  TestProgram t;
  Printer out(t.program(), 1);
  setPrinterWidth(out, 5);
  printerText(out, "\x1b@ABCDEF", End::join);  // "@" is the first column
  EXPECT_EQ(t.printer().current, "\x1b@ABCD\r\nEF");
  EXPECT_EQ(out.column, 2);
  printerTab(out, 6);  // the third space reaches the width too
  EXPECT_EQ(t.printer().current.substr(10), "   \r\n");
  EXPECT_EQ(out.column, 0);
}

TEST(PrinterOutput, AfterAPartlyTakenSendTheCounterFollowsWhatWentOut) {
  TestProgram t;
  Printer out(t.program(), 1);
  out.catching = true;
  t.printer().failSends(1, 1, platform::condition::deviceTimeout, 3);
  printerText(out, "ABCDEF", End::join);
  printerText(out, "dropped", End::join);  // the attempt has failed: nothing more is sent
  EXPECT_EQ(takeFailure(out).number, platform::condition::deviceTimeout);
  EXPECT_EQ(out.column, 3);
  printerTab(out, 2);
  EXPECT_EQ(t.printer().current, "ABC\r\n ");
}

TEST(PrinterOutput, ACarriageReturnCutFromItsLineFeedGetsItFirstNextTime) {
  TestProgram t;
  Printer out(t.program(), 1);
  out.catching = true;
  t.printer().failSends(1, 1, platform::condition::deviceTimeout, 2);
  printerText(out, "A", End::newline);  // "A\r" goes out, the line feed does not
  takeFailure(out);
  printerTab(out, 3);
  EXPECT_EQ(t.printer().current, "A\r\n  ");
  EXPECT_EQ(out.column, 2);
}

TEST(PrinterOutput, NumbersWithSign) {
  EXPECT_EQ(numberWithSign(25), " 25");
  EXPECT_EQ(numberWithSign(0), " 0");
  EXPECT_EQ(numberWithSign(-3), "-3");
}

}  // namespace
}  // namespace pelidor::print
