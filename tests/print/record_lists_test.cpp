// SPDX-License-Identifier: GPL-3.0-or-later
// PRINT RECORD LISTS: the printed bytes of each layout against printouts built independently
// from the page layout (tests/fixtures/print/make_golden.py), the questions, and the retry
// rule when the printer stops taking data.
#include "print/record_lists.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/condition.h"
#include "platform/keys.h"
#include "print/print_fixture.h"
#include "support/fault_plan.h"
#include "support/pld_fixture.h"

namespace pelidor::print {
namespace {

using testing::printFixture;
using testing::runRecordLists;
using testing::sameBytes;
using testing::selectFixture;
using testing::TestProgram;

struct ListCase {
  const char* file;
  const char* answers;  // range, ID codes, printer type, Enter at the check
  const char* golden;
  long valid;
  long deleted;
};

class RecordListLayouts : public ::testing::TestWithParam<ListCase> {};

TEST_P(RecordListLayouts, PrintsTheLayoutByteForByte) {
  const ListCase& c = GetParam();
  TestProgram t;
  selectFixture(t, c.file);
  t.type(c.answers).pause(1).type("\r");
  EXPECT_EQ(runRecordLists(t), -1);
  ASSERT_EQ(t.printer().runs.size(), 1u);
  EXPECT_TRUE(sameBytes(printFixture(c.golden), t.printer().runs[0]));
  EXPECT_TRUE(t.shows(18, 25, "VALID RECORDS PRINTED: " + platform::numberText(c.valid)));
  EXPECT_TRUE(t.shows(19, 25, "DELETED RECORDS FOUND: " + platform::numberText(c.deleted)));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RecordListLayouts,
    ::testing::Values(ListCase{"FRIENDS.PLD", "1\r7\rYD\r", "list_dot_ids.prn", 6, 1},
                      ListCase{"FRIENDS.PLD", "2\r7\rND\r", "list_dot_noids.prn", 5, 1},
                      ListCase{"FRIENDS.PLD", "1\r7\r\rL\r", "list_laser_ids.prn", 6, 1},
                      ListCase{"FRIENDS.PLD", "1\r7\rNL\r", "list_laser_noids.prn", 6, 1},
                      ListCase{"BIG.PLD", "1\r999\rN\r\r", "list_three_pages.prn", 120, 1}));

// The entry the progress line on row 16 shows, or 0.
long entryInProgress(const TestProgram& t) {
  if (t.text(16, 27, 19) != "PROCESSING RECORD: ") return 0;
  return std::stol(t.text(16, 46, 6));
}

const char* const kOffLine = "Printer is off-line.  Reset on-line.";

// The printer stops taking data in the middle of entry 4's line, then twice more before it takes
// data again: the half line stays, the next attempt ends it and prints the entry whole. The
// off-line message shows once, from the second attempt on, until the next entry begins.
TEST(RecordListStall, ReprintsTheInterruptedEntryWhole) {
  TestProgram t;
  selectFixture(t, "FRIENDS.PLD");
  t.type("1\r7\rYD\r").pause(1).type("\r");
  platform::MemoryPrinter& printer = t.printer();
  std::uint64_t firstFailure = 0;
  std::vector<std::string> row18AtSend;  // from the first failure on
  printer.onSend = [&](std::uint64_t n, std::string_view) {
    long entry = entryInProgress(t);
    if (entry == 4 && firstFailure == 0) {
      firstFailure = n;
      // " 4    TREMB" and one more space of the line go out
      printer.failSends(n, 1, platform::condition::deviceTimeout, 12);
    } else if (firstFailure != 0 && n == firstFailure + 1) {
      printer.failSends(n, 2, platform::condition::deviceTimeout, 0);
    }
    if (firstFailure == 0) return;
    row18AtSend.push_back(t.row(18));
    // Marks the message, to see whether a later attempt prints it again.
    if (n == firstFailure + 1) {
      platform::locate(t.program().console(), 18, 22);
      platform::printText(t.program().console(), "*", platform::End::join);
    }
  };
  EXPECT_EQ(runRecordLists(t), -1);
  EXPECT_EQ(printer.failures, 3u);

  std::string golden = printFixture("list_dot_ids.prn");
  std::size_t line = golden.find("\r\n 4 ") + 2;
  std::string expected =
      golden.substr(0, line) + golden.substr(line, 12) + "\r\n" + golden.substr(line);
  ASSERT_EQ(printer.runs.size(), 1u);
  EXPECT_TRUE(sameBytes(expected, printer.runs[0]));
  EXPECT_TRUE(t.shows(18, 25, "VALID RECORDS PRINTED:  6 "));
  EXPECT_TRUE(t.shows(19, 25, "DELETED RECORDS FOUND:  1 "));

  // Sends from the first failure: its own, two failing attempts, the good one, then entry 5.
  ASSERT_GE(row18AtSend.size(), 5u);
  std::string shown = std::string(21, ' ') + kOffLine;
  std::string marked = std::string(21, ' ') + "*" + std::string(kOffLine).substr(1);
  EXPECT_EQ(row18AtSend[0], "");
  EXPECT_EQ(row18AtSend[1], shown);
  EXPECT_EQ(row18AtSend[2], marked);  // not printed a second time
  EXPECT_EQ(row18AtSend.back(), "");  // gone once entry 5 began
}

TEST(RecordListAbort, EscDuringALineStopsBeforeTheNextEntry) {
  TestProgram t;
  selectFixture(t, "FRIENDS.PLD");
  t.type("1\r7\rYD\r");
  bool pressed = false;
  t.printer().onSend = [&](std::uint64_t, std::string_view) {
    if (!pressed && entryInProgress(t) == 2) {
      t.key(platform::keys::kEsc).pause(1).type("\r");
      pressed = true;
    }
  };
  EXPECT_EQ(runRecordLists(t), -1);
  ASSERT_EQ(t.printer().runs.size(), 1u);
  EXPECT_TRUE(sameBytes(printFixture("list_dot_ids_esc_after_2.prn"), t.printer().runs[0]));
  EXPECT_TRUE(t.shows(16, 32, "PRINTING ABORTED"));
  EXPECT_TRUE(t.shows(18, 25, "VALID RECORDS PRINTED:  2 "));
}

TEST(RecordListAbort, EscWhileThePrinterIsOffLineEndsWithAPartialListing) {
  TestProgram t;
  selectFixture(t, "FRIENDS.PLD");
  t.type("1\r7\rYD\r");
  platform::MemoryPrinter& printer = t.printer();
  std::uint64_t firstFailure = 0;
  printer.onSend = [&](std::uint64_t n, std::string_view) {
    if (firstFailure == 0 && entryInProgress(t) == 4) {
      firstFailure = n;
      printer.failSends(n, 3, platform::condition::deviceTimeout);
    }
    if (firstFailure != 0 && n == firstFailure + 2) t.key(platform::keys::kEsc).pause(1).type("\r");
  };
  EXPECT_EQ(runRecordLists(t), -1);
  ASSERT_EQ(t.printer().runs.size(), 1u);
  const std::string& out = printer.runs[0];
  EXPECT_NE(out.find(", PARTIAL LISTING     RECORDS: TOTAL 7, VALID PRINTED 2, DELETED FOUND 1 "),
            std::string::npos)
      << testing::visible(out);
  EXPECT_EQ(out.find("TREMBLAY"), std::string::npos);
  EXPECT_TRUE(t.shows(16, 32, "PRINTING ABORTED"));
  EXPECT_TRUE(t.shows(18, 25, "VALID RECORDS PRINTED:  2 "));
}

TEST(RecordListStall, ClosingLinesThatFailAreSentAgainFromTheirStart) {
  TestProgram t;
  selectFixture(t, "FRIENDS.PLD");
  t.type("1\r7\rYD\r").pause(1).type("\r");
  platform::MemoryPrinter& printer = t.printer();
  std::uint64_t failedAt = 0;
  bool messageOnRetry = false;
  printer.onSend = [&](std::uint64_t n, std::string_view bytes) {
    if (failedAt == 0 && bytes.substr(0, 7) == " FILE: ") {
      failedAt = n;
      printer.failSends(n, 1, platform::condition::deviceTimeout, 9);  // " FILE: FR"
    } else if (failedAt != 0 && n == failedAt + 1) {
      printer.failSends(n, 1, platform::condition::deviceTimeout, 0);
      messageOnRetry = t.shows(18, 22, kOffLine);
    }
  };
  EXPECT_EQ(runRecordLists(t), -1);
  EXPECT_TRUE(messageOnRetry);
  std::string golden = printFixture("list_dot_ids.prn");
  std::size_t closing = golden.find("\r\n\r\n\r\n FILE: ") + 2;
  std::string expected = golden.substr(0, closing) + "\r\n\r\n FILE: FR" + golden.substr(closing);
  ASSERT_EQ(printer.runs.size(), 1u);
  EXPECT_TRUE(sameBytes(expected, printer.runs[0]));
}

struct StopCase {
  bool labels;
  std::uint64_t failingSend;  // 0: the end of the run fails
  int condition;
};

class PrinterFailureStopsThePrint : public ::testing::TestWithParam<StopCase> {};

// Any printer failure but a stall in the middle of a record list, wherever it comes: the reason
// on row 18 in the alert colour, the rest of the run dropped, and after a key the command ends
// without its summary (back to the main menu).
TEST_P(PrinterFailureStopsThePrint, WithTheReasonOnScreen) {
  const StopCase& c = GetParam();
  TestProgram t;
  selectFixture(t, "FRIENDS.PLD");
  t.type(c.labels ? "1\r7\rY3DV\r" : "1\r7\rYD\r").pause(1).type("\r");
  if (c.failingSend == 0) {
    t.printer().failFinish(c.condition);
  } else {
    t.printer().failSends(c.failingSend, 1, c.condition);
  }
  EXPECT_EQ(c.labels ? testing::runMailingLabels(t) : runRecordLists(t), -1);
  std::string reason = "Printer failure: " + platform::conditionText(c.condition);
  EXPECT_TRUE(t.shows(18, 1, reason));
  EXPECT_EQ(t.fg(18, 1), t.program().colours.alert);
  EXPECT_TRUE(t.shows(19, 1, "Printing stopped; the printout is incomplete."));
  EXPECT_FALSE(t.shows(22, 10, "TO PRINT AGAIN"));
  ASSERT_EQ(t.printer().runs.size(), 1u);
  if (c.failingSend != 0) {  // nothing is sent after the failure
    EXPECT_EQ(t.printer().sends, c.failingSend);
    EXPECT_EQ(t.printer().runs[0].find("FILE: "), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Places, PrinterFailureStopsThePrint,
                         ::testing::Values(StopCase{false, 1, platform::condition::deviceTimeout},
                                           StopCase{false, 1,
                                                    platform::condition::deviceUnavailable},
                                           StopCase{false, 10, platform::condition::deviceFault},
                                           StopCase{false, 11, platform::condition::deviceIoError},
                                           StopCase{false, 0, platform::condition::deviceFault},
                                           StopCase{true, 1, platform::condition::deviceIoError},
                                           StopCase{true, 2, platform::condition::deviceTimeout},
                                           StopCase{true, 3, platform::condition::diskFull},
                                           StopCase{true, 0, platform::condition::deviceFault}));

// A real named pipe whose reader stops reading for a while (longer than the time limit) in the
// middle of a three-page list.
TEST(RecordListStall, ANamedPipeThatStopsReadingAndComesBack) {
  TestProgram t;
  selectFixture(t, "BIG.PLD");
  std::string fifo = (t.driveA() / "lp").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ::fcntl(reader, F_SETPIPE_SZ, 4096);
  t.usePrinter(std::make_unique<platform::FilePrinter>(fifo, 150));

  std::string got;
  std::thread reading([&] {
    bool seen = false;
    bool stopped = false;
    char buffer[1024];
    for (;;) {
      ssize_t n = ::read(reader, buffer, sizeof buffer);
      if (n > 0) {
        got.append(buffer, static_cast<std::size_t>(n));
        seen = true;
        if (!stopped && got.size() >= 6000) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1000));
          stopped = true;
        }
      } else if (n == 0) {
        if (seen) break;  // the run is over
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      } else {
        pollfd pfd{reader, POLLIN, 0};
        ::poll(&pfd, 1, 50);
      }
    }
  });
  t.type("1\r999\rN\r\r").pause(1).type("\r");
  EXPECT_EQ(runRecordLists(t), -1);
  reading.join();
  ::close(reader);

  // Each record is one write, which a pipe takes whole or not at all: the record the stall
  // held up goes out once, whole, when the reader is back.
  EXPECT_TRUE(sameBytes(printFixture("list_three_pages.prn"), got));
  EXPECT_TRUE(t.shows(18, 25, "VALID RECORDS PRINTED:  120 "));
}

// A printer file takes a run in large blocks: for a list of 2,000 entries (about 290 KB of
// printout), at most one file call per 4 KiB printed, opening and flushing included.
TEST(RecordListFile, APrinterFileIsWrittenInLargeBlocks) {
  TestProgram t;
  testing::writeFileBytes(t.driveA() / "LONG.PLD", testing::sampleList(2000));
  t.program().selectedFile = "A:LONG.PLD";
  std::string out = (t.driveA() / "PRINTER.PRN").string();
  t.usePrinter(std::make_unique<platform::FilePrinter>(out, 1000));
  t.type("1\r2000\rYD\r").pause(1).type("\r");
  std::uint64_t before = platform::fileops::callCount();
  EXPECT_EQ(runRecordLists(t), -1);
  std::uint64_t calls = platform::fileops::callCount() - before;
  std::size_t printed = testing::readFileBytes(out).size();
  EXPECT_GT(printed, 250'000u);
  EXPECT_LE(calls, printed / 4096) << calls << " calls for " << printed << " bytes";
  EXPECT_TRUE(t.shows(18, 25, "VALID RECORDS PRINTED:  2000 "));
}

}  // namespace
}  // namespace pelidor::print
