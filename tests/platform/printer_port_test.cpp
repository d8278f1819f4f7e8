// SPDX-License-Identifier: GPL-3.0-or-later
// Printer destinations: a file each run is appended to, a command each run is piped to, and
// named pipes and commands that stop reading or go away.
#include "platform/printer_destination.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_program.h"

namespace pelidor::platform {
namespace {

using testing::readFileBytes;
using testing::TempDir;
using testing::writeFileBytes;

// A Condition tests as true when something failed, so EXPECT_FALSE around a send or finishRun
// asserts success. The length comes from the string's size, not from a terminating zero.
Condition sendText(PrinterPort& port, const std::string& text) {
  return port.send({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
}

TEST(PrinterPort, DestinationsChooseTheBackend) {
  auto byDefault = makePrinterPort("", 1000);
  auto* file = dynamic_cast<FilePrinter*>(byDefault.get());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->path(), "PELIDOR.PRN");
  // The temporary port lives only until the end of the full expression, so the cast pointer may be
  // compared here but not kept.
  EXPECT_NE(dynamic_cast<FilePrinter*>(makePrinterPort("/dev/usb/lp0", 1000).get()), nullptr);
  EXPECT_NE(dynamic_cast<PipePrinter*>(makePrinterPort("|lp -o raw", 1000).get()), nullptr);
}

TEST(PrinterPort, PdfDestinationDrawsEachRunIntoAPdf) {
  TempDir dir;
  auto port = makePrinterPort("pdf:" + (dir / "list.pdf").string(), 1000, {0.1, 0.2});
  ASSERT_EQ(dynamic_cast<FilePrinter*>(port.get()), nullptr);
  // A \x escape takes in every hex digit that follows it. Here @, P, y or a backslash follows each
  // one, so the text starts with the bytes 1B 40 1B 50 1B 79. A letter from A to F placed there
  // would change the byte.
  ASSERT_FALSE(sendText(*port, "\x1b@\x1bP\x1byHELLO FROM THE PRINTER\r\n\x0c\x1b@\r\n"));
  ASSERT_FALSE(port->finishRun());
  std::string pdf = readFileBytes(dir / "list.pdf");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_TRUE(isPdfDestination("pdf:/tmp/out"));
  // The prefix counts only at the very start of the destination; "pdf:" further inside a path
  // leaves it a plain file.
  EXPECT_FALSE(isPdfDestination("/tmp/pdf:out"));
}

// pdf:|COMMAND draws each run into a PDF and pipes it to a new COMMAND, which fails as a piped
// printout fails: with the first line of its error output, or its exit status.
TEST(PrinterPort, PdfIntoACommand) {
  TempDir dir;
  std::string out = (dir / "piped.pdf").string();
  // A shell runs the command, and the single quotes keep a folder name with spaces in one word.
  auto port = makePrinterPort("pdf:|cat > '" + out + "'", 2000);
  EXPECT_EQ(port->destinationProblem(), "");
  ASSERT_FALSE(sendText(*port, "\x1b@\x1bP\x1byHELLO FROM THE PRINTER\r\n\x0c\x1b@\r\n"));
  ASSERT_FALSE(port->finishRun());
  EXPECT_EQ(readFileBytes(out).substr(0, 5), "%PDF-");
  EXPECT_EQ(port->printedTo().kind, PrintedTo::Kind::pdfCommand);
  EXPECT_EQ(port->printedTo().where, "cat > '" + out + "'");

  struct Case {
    const char* command;
    const char* reason;
  };
  // The first command writes no error output, so the reason falls back to its exit status. The
  // second also ends with a status other than 0, but there its error line wins.
  for (const Case& c : {Case{"exit 3", "the command ended with exit status 3"},
                        Case{"echo no queue >&2; exit 1", "no queue"}}) {
    auto failing = makePrinterPort(std::string("pdf:|") + c.command, 2000);
    // The send itself succeeds; that the command fails comes out only in finishRun.
    ASSERT_FALSE(sendText(*failing, "\x1b@HELLO\r\n"));
    EXPECT_TRUE(failing->finishRun()) << c.command;
    EXPECT_EQ(failing->failureReason(), c.reason);
  }
}

// Before printing, a destination tells what keeps it from being written.
TEST(PrinterPort, DestinationProblemsAreToldBeforePrinting) {
  TempDir dir;
  std::filesystem::create_directory(dir / "folder");
  writeFileBytes(dir / "old.prn", "");
  std::string d = dir.path().string();
  struct Case {
    std::string destination;
    std::string problem;
  };
  // A plain folder is refused, yet a PDF destination may be one. The problem text names the path
  // without its "pdf:" prefix, followed by the system's error text. Commands are expected to
  // report no problem at this stage.
  for (const Case& c :
       {Case{d + "/new.prn", ""}, Case{d + "/old.prn", ""},
        Case{d + "/folder", d + "/folder: Is a directory"},
        Case{d + "/missing/new.prn", d + "/missing/new.prn: No such file or directory"},
        Case{"pdf:" + d + "/folder", ""}, Case{"pdf:" + d + "/new.pdf", ""},
        Case{"pdf:" + d + "/missing/new.pdf", d + "/missing/new.pdf: No such file or directory"},
        Case{"|lp", ""}, Case{"pdf:|lp", ""}, Case{"/dev/null", ""}}) {
    EXPECT_EQ(makePrinterPort(c.destination, 1000)->destinationProblem(), c.problem)
        << c.destination;
  }
}

TEST(PrinterPort, EachRunIsAppendedToTheFile) {
  TempDir dir;
  FilePrinter port((dir / "out.prn").string(), 1000);
  EXPECT_EQ(port.readStatus(), kPrinterReady);  // a new file in a writable folder
  EXPECT_FALSE(sendText(port, "ONE\r\n"));
  EXPECT_FALSE(port.finishRun());
  EXPECT_FALSE(sendText(port, "TWO"));
  // Two sends before one finishRun belong to the same run, and nothing is put between their bytes.
  EXPECT_FALSE(sendText(port, "\x0c"));
  EXPECT_FALSE(port.finishRun());
  EXPECT_EQ(readFileBytes(dir / "out.prn"), "ONE\r\nTWO\x0c");
}

TEST(PrinterPort, AFileThatCannotBeOpenedIsAnUnavailableDevice) {
  TempDir dir;
  FilePrinter port((dir / "missing" / "out.prn").string(), 1000);
  EXPECT_NE(port.readStatus(), kPrinterReady);
  EXPECT_EQ(sendText(port, "X").number, condition::deviceUnavailable);
}

TEST(PrinterPort, EachRunIsPipedToANewCommand) {
  TempDir dir;
  std::string out = (dir / "piped").string();
  // Each run starts the command afresh, so it has to append: with > only "SECOND" would remain.
  // The two echoes check that the command's own output neither reaches the file nor makes the run
  // fail.
  PipePrinter port("cat >> '" + out + "'; echo noise; echo more >&2", 5000);
  EXPECT_EQ(port.readStatus(), kPrinterReady);
  EXPECT_FALSE(sendText(port, "FIRST "));
  EXPECT_FALSE(port.finishRun());  // waits for the command to end
  EXPECT_FALSE(sendText(port, "SECOND"));
  EXPECT_FALSE(port.finishRun());
  EXPECT_EQ(readFileBytes(out), "FIRST SECOND");
}

TEST(PrinterPort, ACommandThatFailsIsADeviceFault) {
  // cat reads everything before the shell exits, so the send has nothing to complain of and only
  // the exit status tells of the failure.
  PipePrinter port("cat >/dev/null; exit 3", 5000);
  EXPECT_FALSE(sendText(port, "DATA"));
  EXPECT_EQ(port.finishRun().number, condition::deviceFault);
}

TEST(PrinterPort, ACommandThatGoesAwayIsADeviceFaultNotASignal) {
  TempDir dir;
  std::string starts = (dir / "starts").string();
  // Takes ten bytes and ends, leaving the rest of the run unread.
  PipePrinter port("echo started >> '" + starts + "'; head -c 10 >/dev/null", 5000);
  // 1048576 bytes are far more than a pipe holds by default on Linux (65536), so the send cannot
  // finish by filling the pipe after head has gone.
  std::string big(1 << 20, 'x');
  Condition c = sendText(port, big);
  // Writing to a pipe without a reader raises SIGPIPE, which by default ends the process; getting
  // as far as this check shows that it did not.
  EXPECT_EQ(c.number, condition::deviceFault);
  EXPECT_LT(port.sentBeforeFailure(), big.size());
  // The next send starts the command again.
  EXPECT_FALSE(sendText(port, "x"));
  EXPECT_FALSE(port.finishRun());
  // One line for each start of the shell: the failed run's and the one-byte run's. A port that
  // went on with the old command would leave a single line.
  EXPECT_EQ(readFileBytes(starts), "started\nstarted\n");
}

TEST(PrinterPort, ACommandThatStopsReadingTimesOut) {
  // sleep never reads its input, and the limit of 200 milliseconds passes long before it ends, so
  // this is a timeout and not a command that went away.
  PipePrinter port("sleep 3", 200);
  std::string big(1 << 20, 'x');
  Condition c = sendText(port, big);
  EXPECT_EQ(c.number, condition::deviceTimeout);
  EXPECT_GT(port.sentBeforeFailure(), 0u);  // what fitted in the pipe went out
  EXPECT_LT(port.sentBeforeFailure(), big.size());
  EXPECT_NE(port.readStatus(), kPrinterReady);
}

TEST(PrinterPort, ANamedPipeNobodyReadsTimesOutAndIsNotReady) {
  TempDir dir;
  std::string fifo = (dir / "lp").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A blocking open for writing would wait here for a reader without end; both calls below have to
  // return by themselves.
  FilePrinter port(fifo, 200);
  EXPECT_NE(port.readStatus(), kPrinterReady);
  EXPECT_EQ(sendText(port, "X").number, condition::deviceTimeout);
}

TEST(PrinterPort, ANamedPipeWhoseReaderLeavesAndComesBack) {
  TempDir dir;
  std::string fifo = (dir / "lp").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Without O_NONBLOCK this open would wait for a writer, which the same thread creates only
  // afterwards, and the test would hang.
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  FilePrinter port(fifo, 2000);
  EXPECT_EQ(port.readStatus(), kPrinterReady);  // opened, and kept open for the run
  EXPECT_FALSE(sendText(port, "AB"));
  char buffer[16] = {};
  EXPECT_EQ(::read(reader, buffer, sizeof buffer), 2);
  ::close(reader);
  EXPECT_EQ(sendText(port, "CD").number, condition::deviceFault);  // and the test lives on

  std::string got;
  std::thread comesBack([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // This open blocks until the port opens the pipe for writing, and the loop below ends only
    // when no writer is left. finishRun therefore has to close the port's end, or the join would
    // never return.
    int again = ::open(fifo.c_str(), O_RDONLY);
    char more[16];
    ssize_t n;
    while ((n = ::read(again, more, sizeof more)) > 0) got.append(more, static_cast<size_t>(n));
    ::close(again);
  });
  EXPECT_FALSE(sendText(port, "EF"));  // waits for the reader within the time limit
  EXPECT_FALSE(port.finishRun());
  comesBack.join();
  // Read only after the join, so the two threads never touch the string at once. The exact match
  // also shows that the "CD" of the failed run is not sent late.
  EXPECT_EQ(got, "EF");
}

// Whether a process of the process group `group` still runs after a second (an ended one may
// stay a zombie until whoever took it over reaps it).
bool groupAlive(pid_t group) {
  auto running = [group] {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      std::ifstream stat(entry.path() / "stat");
      std::string line;
      // Entries of /proc that are not processes have no such file, and a process may end during
      // the scan; both are passed over.
      if (!std::getline(stat, line)) continue;
      // The second field is the program name in parentheses, which may itself hold spaces and
      // parentheses, so the last one marks its end. From "42 (a) b) S 1 40" the rest is "S 1 40":
      // state S, parent 1, group 40.
      auto close = line.rfind(')');
      if (close == std::string::npos) continue;
      std::istringstream rest(line.substr(close + 2));
      char state = 0;
      long parent = 0, pgrp = 0;
      if (rest >> state >> parent >> pgrp && pgrp == group && state != 'Z') return true;
    }
    return false;
  };
  // Polls up to 100 times with 10 milliseconds between, and returns as soon as the group is gone.
  for (int i = 0; i < 100; ++i) {
    if (!running()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// A run the command never takes is a failure, never a printout done, and the command with all
// it started is ended once the run is given up.
TEST(PrinterPort, ARunTheCommandDoesNotTakeFails) {
  struct Case {
    const char* command;
    int number;
    std::vector<std::string> reasons;  // which one depends on when the command goes
  };
  const std::string stopped = "the command stopped reading the printout";
  // The limit of 300 milliseconds is told as "1 seconds" in the expected reasons. "true" has two
  // of them because it may end before or after the text is written.
  const Case cases[] = {
      {"sleep 1000", condition::deviceTimeout, {"the command took no data in 1 seconds"}},
      {"sleep 1000 & sleep 1000",
       condition::deviceTimeout,
       {"the command took no data in 1 seconds"}},
      {"true", condition::deviceFault, {"the command ended without taking the printout", stopped}},
      {"exec 0<&-; sleep 1000", condition::deviceFault, {stopped}},
      {"exit 4", condition::deviceFault, {"the command ended with exit status 4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    TempDir dir;
    std::string group = (dir / "group").string();
    // $$ is the shell's process id, used below as a group id. That holds only if the shell leads a
    // process group of its own, which also takes in the sleep started with &.
    PipePrinter port("echo $$ > '" + group + "'; " + c.command, 300);
    auto started = std::chrono::steady_clock::now();
    Condition failed = sendText(port, "\x1b@HELLO\r\n\x0c");
    // The text is short enough to fit in the pipe, so the send may succeed with nobody reading;
    // the failure then comes from finishRun.
    if (!failed) failed = port.finishRun();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(failed.number, c.number);
    EXPECT_NE(std::find(c.reasons.begin(), c.reasons.end(), port.failureReason()), c.reasons.end())
        << port.failureReason();
    pid_t pgid = 0;
    std::ifstream(group) >> pgid;
    // A missing or empty file gives 0 here, which is no command's group and would make the check
    // below meaningless.
    ASSERT_GT(pgid, 0);
    EXPECT_FALSE(groupAlive(pgid));
  }
}

TEST(PrinterPort, ARunGivenUpWhileStalledEndsTheCommandAtOnce) {
  TempDir dir;
  std::string group = (dir / "group").string();
  // exec puts sleep in the place of the shell under the same process id, so the number written
  // stays that of the running command.
  PipePrinter port("echo $$ > '" + group + "'; exec sleep 1000", 200);
  EXPECT_EQ(sendText(port, std::string(1 << 20, 'x')).number, condition::deviceTimeout);
  auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(port.finishRun());  // the timeout has been told already
  // The clock starts after the send has timed out, so this measures finishRun alone: it must not
  // wait for the sleep of 1000 seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  pid_t pgid = 0;
  std::ifstream(group) >> pgid;
  ASSERT_GT(pgid, 0);
  EXPECT_FALSE(groupAlive(pgid));
}

TEST(PrinterPort, ACommandThatTakesTheRunAndWorksOnIsLeftToFinish) {
  TempDir dir;
  std::string done = (dir / "done").string();
  // The second of sleep is five times the limit, but the limit concerns taking data, and cat has
  // by then taken it all. Ending the command at the limit would leave no file.
  PipePrinter port("cat >/dev/null; sleep 1; echo done > '" + done + "'", 200);
  EXPECT_FALSE(sendText(port, "DATA"));
  EXPECT_FALSE(port.finishRun());
  // Waits at least 3 seconds for a file due after about one, since finishRun may return before the
  // command ends.
  for (int i = 0; i < 300 && !std::filesystem::exists(done); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(readFileBytes(done), "done\n");
}

// The size of the error outputs of printer commands this process holds.
std::uintmax_t heldErrorBytes() {
  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
    struct stat st {};
    // The name is searched for within the link's target, because Linux adds " (deleted)" to that
    // of an unlinked file. stat through the descriptor's link still reaches such a file.
    if (target.find("pelidor-printer-errors") != std::string::npos &&
        ::stat(entry.path().c_str(), &st) == 0) {
      bytes += static_cast<std::uintmax_t>(st.st_size);
    }
  }
  return bytes;
}

TEST(PrinterPort, OnlyTheStartOfACommandsErrorOutputIsKept) {
  // The telling line comes first and 50000000 zero bytes follow, so keeping the start preserves
  // the reason while the flood has to be dropped.
  PipePrinter port(
      "cat >/dev/null; echo 'lp: printer on fire'>&2; head -c 50000000 /dev/zero >&2; exit 1",
      2000);
  EXPECT_FALSE(sendText(port, "DATA"));
  EXPECT_EQ(port.finishRun().number, condition::deviceFault);
  EXPECT_EQ(port.failureReason(), "lp: printer on fire");
  // The port is still in scope, so error output it holds open is counted.
  EXPECT_LE(heldErrorBytes(), 4096u);
}

}  // namespace
}  // namespace pelidor::platform
