// SPDX-License-Identifier: GPL-3.0-or-later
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
    Printer out(t.program());
    printerText(out, c.text, End::join);
    flushPrinter(out);
    EXPECT_EQ(out.column, c.column) << c.name;
    EXPECT_EQ(t.printer().current, c.bytes) << c.name;
  }
}

TEST(PrinterOutput, LineEndsAreOneCarriageReturnAndOneLineFeed) {
  TestProgram t;
  Printer out(t.program());
  printerText(out, "A", End::newline);
  printerText(out, "\r", End::join);
  printerNumber(out, 5, End::newline);
  printerNumber(out, -12, End::join);
  flushPrinter(out);
  EXPECT_EQ(t.printer().current, "A\r\n\r\n 5 \r\n-12 ");
  EXPECT_EQ(out.column, 4);
}

TEST(PrinterOutput, TabEndsTheLineWhenPastTheColumn) {
  TestProgram t;
  Printer out(t.program());
  printerText(out, "\x1b@\x1bP\x1by", End::join);
  printerTab(out, 0);  // the counter stands at 3
  printerTab(out, 4);
  printerText(out, "X", End::join);
  printerTab(out, 5);  // already there: nothing
  printerTab(out, 2);
  flushPrinter(out);
  EXPECT_EQ(t.printer().current, "\x1b@\x1bP\x1by\r\n   X\r\n ");
  EXPECT_EQ(out.column, 1);
}

TEST(PrinterOutput, APrintableByteReachingTheWidthEndsTheLine) {
  TestProgram t;
  Printer out(t.program());
  setPrinterWidth(out, 5);
  printerText(out, "\x1b@ABCDEF", End::join);  // "@" is the first column
  flushPrinter(out);
  EXPECT_EQ(t.printer().current, "\x1b@ABCD\r\nEF");
  EXPECT_EQ(out.column, 2);
  printerTab(out, 6);  // the third space reaches the width too
  flushPrinter(out);
  EXPECT_EQ(t.printer().current.substr(10), "   \r\n");
  EXPECT_EQ(out.column, 0);
}

TEST(PrinterOutput, AfterAPartlyTakenSendTheCounterFollowsWhatWentOut) {
  TestProgram t;
  Printer out(t.program());
  out.catching = true;
  t.printer().failSends(1, 1, platform::condition::deviceTimeout, 3);
  printerText(out, "ABCDEF", End::join);
  flushPrinter(out);
  printerText(out, "dropped", End::newline);  // the attempt has failed: nothing more is sent
  EXPECT_EQ(takeFailure(out).number, platform::condition::deviceTimeout);
  EXPECT_FALSE(out.stopped);
  EXPECT_EQ(out.column, 3);
  printerTab(out, 2);
  flushPrinter(out);
  EXPECT_EQ(t.printer().current, "ABC\r\n ");
}

TEST(PrinterOutput, ACarriageReturnCutFromItsLineFeedGetsItFirstNextTime) {
  TestProgram t;
  Printer out(t.program());
  out.catching = true;
  t.printer().failSends(1, 1, platform::condition::deviceTimeout, 2);
  printerText(out, "A", End::newline);  // "A\r" goes out, the line feed does not
  takeFailure(out);
  printerTab(out, 3);
  flushPrinter(out);
  EXPECT_EQ(t.printer().current, "A\r\n  ");
  EXPECT_EQ(out.column, 2);
}

// Texts and tabs are gathered to the end of the line: one send per line printed.
TEST(PrinterOutput, EachLineIsOneSend) {
  TestProgram t;
  Printer out(t.program());
  printerTab(out, 3);
  printerText(out, "NAME", End::join);
  printerTab(out, 10);
  printerNumber(out, 7, End::newline);
  EXPECT_EQ(t.printer().sends, 1u);
  printerText(out, "NEXT", End::newline);
  EXPECT_EQ(t.printer().sends, 2u);
  EXPECT_EQ(t.printer().current, "  NAME    7 \r\nNEXT\r\n");
}

// Only a printer that stops taking data while the caller catches it is tried again; every other
// failure, and a time-out where nobody catches it, stops the run for good with a reason.
TEST(PrinterOutput, FailuresOtherThanAStallStopTheRun) {
  struct StopCase {
    int condition;
    bool catching;
    bool stops;
  };
  const StopCase cases[] = {{platform::condition::deviceTimeout, true, false},
                            {platform::condition::deviceTimeout, false, true},
                            {platform::condition::deviceFault, true, true},
                            {platform::condition::deviceIoError, true, true},
                            {platform::condition::diskFull, false, true}};
  for (const StopCase& c : cases) {
    TestProgram t;
    Printer out(t.program());
    out.catching = c.catching;
    t.printer().failSends(1, 1, c.condition);
    printerText(out, "LOST", End::newline);
    EXPECT_EQ(out.stopped, c.stops) << c.condition;
    EXPECT_EQ(takeFailure(out).number, c.condition);
    printerText(out, "AFTER", End::newline);
    EXPECT_EQ(t.printer().current, c.stops ? "" : "AFTER\r\n") << c.condition;
    if (c.stops) {
      EXPECT_EQ(out.stopReason, platform::conditionText(c.condition));
    }
  }
  // The end of the run fails: the run stops with the port's reason.
  TestProgram t;
  Printer out(t.program());
  t.printer().failFinish(platform::condition::deviceFault);
  printerText(out, "X", End::newline);
  finishPrinterRun(out);
  EXPECT_TRUE(out.stopped);
  EXPECT_EQ(t.printer().runs.size(), 1u);
}

// An attempt the caller fails (a record it could not read): what was gathered before goes out
// as it is, the rest of the attempt is dropped, and the next attempt prints as usual.
TEST(PrinterOutput, AnAttemptFailedByTheCallerKeepsWhatCameBefore) {
  TestProgram t;
  Printer out(t.program());
  out.catching = true;
  printerText(out, "BEFORE", End::join);
  failAttempt(out, platform::Condition{platform::condition::driveNotReady, 0});
  EXPECT_EQ(t.printer().current, "BEFORE");
  printerText(out, "DROPPED", End::newline);
  EXPECT_EQ(takeFailure(out).number, platform::condition::driveNotReady);
  EXPECT_FALSE(out.stopped);
  printerText(out, "AGAIN", End::newline);
  EXPECT_EQ(t.printer().current, "BEFOREAGAIN\r\n");
  EXPECT_EQ(t.printer().sends, 2u);
}

TEST(PrinterOutput, NumbersWithSign) {
  EXPECT_EQ(numberWithSign(25), " 25");
  EXPECT_EQ(numberWithSign(0), " 0");
  EXPECT_EQ(numberWithSign(-3), "-3");
}

}  // namespace
}  // namespace pelidor::print
