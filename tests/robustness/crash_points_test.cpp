// SPDX-License-Identifier: GPL-3.0-or-later
// Every operation that changes a list, stopped at each of its file-changing calls in turn:
// killed outright (SIGKILL, in a child process) just before the call, or refused by the disk
// there (EIO, ENOSPC; once, or from then on). Whatever the moment, every list on the drive is
// still sound and opens, nothing stored before is lost or there twice, a copy's target is the
// old file or the whole new one, a renamed list has exactly one name, and a refusal is always
// shown on the screen.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/console.h"
#include "platform/terminal.h"
#include "robustness/list_checks.h"
#include "support/fault_plan.h"
#include "support/forwarding_terminal.h"
#include "support/pld_fixture.h"
#include "support/test_program.h"

namespace pelidor::robustness {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::TestProgram;

// A list of `entries` entries, every sixth one deleted: sorted by city (and said to be), or in
// no order.
std::string listOf(int entries, const std::string& prefix, const std::string& description,
                   bool byCity = true) {
  static const char* const cities[] = {"SEATTLE", "BOSTON", "SALEM", "AUSTIN",
                                       "DENVER",  "FRESNO", "OMAHA"};
  std::vector<testing::FixtureEntry> live;
  for (int i = 1; i <= entries - entries / 6; ++i) {
    int scrambled = i * 7919 % 10007;  // unique for every i below 10007
    testing::FixtureEntry e;
    e.nameMode = i % 3 ? 'P' : 'B';
    e.name = e.nameMode == 'P' ? prefix + std::to_string(scrambled) + "!ANN"
                               : prefix + " " + std::to_string(scrambled) + " INC";
    e.street = std::to_string(i) + " MAIN ST";
    e.city = cities[scrambled % 7];
    e.state = "MA";
    e.telephone = "5551234";
    live.push_back(e);
  }
  if (byCity) {
    std::stable_sort(live.begin(), live.end(),
                     [](const auto& a, const auto& b) { return a.city < b.city; });
  }
  std::vector<std::string> records;
  for (int i = 1, next = 0; i <= entries; ++i) {
    records.push_back(i % 6 == 0 ? testing::deletedBytes()
                                 : testing::entryBytes(live[static_cast<std::size_t>(next++)]));
  }
  testing::FixtureHeader h;
  h.sortState = byCity ? "CITY" : "";
  h.lastUpdate = "01-02-1989";
  h.description = description;
  return testing::pldFile(h, records);
}

// Checks the files of the drive at some moment of the operation against the files before it
// and after the whole of it: empty when they are sound, otherwise what is wrong. `progress`
// says how far the operation had got, so that a later stop never shows less done.
using StateCheck = std::function<std::string(const Folder& before, const Folder& after,
                                             const Folder& now, int& progress)>;

std::string bytesOf(const Folder& f, const std::string& name) {
  auto it = f.files.find(name);
  return it == f.files.end() ? std::string() : it->second;
}

// ADD: the entries before, then the first new ones in the order typed, counted by the header.
StateCheck appended(const std::string& name) {
  return [name](const Folder& before, const Folder& after, const Folder& now, int& progress) {
    progress = 0;
    std::string old = bytesOf(before, name), done = bytesOf(after, name),
                bytes = bytesOf(now, name);
    if (bytes.empty()) return old.empty() ? std::string() : "the list is gone";
    int first = old.empty() ? 1 : countOf(old);
    int count = countOf(bytes);
    if (count < first || count > countOf(done)) {
      return "the header counts " + std::to_string(count) + " records";
    }
    for (int n = 2; n <= count; ++n) {
      if (recordOf(bytes, n) != recordOf(n <= first ? old : done, n)) {
        return "record " + std::to_string(n) + " is not the one stored there";
      }
    }
    progress = count - first;
    return std::string();
  };
}

// CHANGE and DELETE: the same count, and each record as it was or as the command left it.
StateCheck inPlace(const std::string& name) {
  return [name](const Folder& before, const Folder& after, const Folder& now, int& progress) {
    progress = 0;
    std::string old = bytesOf(before, name), done = bytesOf(after, name),
                bytes = bytesOf(now, name);
    if (countOf(bytes) != countOf(old))
      return "the count changed to " + std::to_string(countOf(bytes));
    for (int n = 2; n <= countOf(old); ++n) {
      std::string record = recordOf(bytes, n);
      if (record != recordOf(old, n) && record != recordOf(done, n)) {
        return "record " + std::to_string(n) + " is neither the old one nor the new one";
      }
      if (record == recordOf(done, n) && record != recordOf(old, n)) ++progress;
    }
    return std::string();
  };
}

// SORT, COPY, RENAME: the drive holds the files as they were or as the operation leaves them,
// byte for byte and all of them alike: never the old file under one name and the new one
// under the other, nor a target between its old and its new contents.
StateCheck wholeFiles() {
  return [](const Folder& before, const Folder& after, const Folder& now, int& progress) {
    progress = now.files == after.files ? 1 : 0;
    if (now.files == before.files || now.files == after.files) return std::string();
    std::string names;
    for (const auto& [name, bytes] : now.files) names += " " + name;
    return "the files are neither the old ones nor the new ones:" + names;
  };
}

// MERGE: the source as it was; the target counts its former entries under its former header,
// with the source's entries appended or partly appended beyond them, or it is the whole merge.
StateCheck merged(const std::string& source, const std::string& target) {
  return [=](const Folder& before, const Folder& after, const Folder& now, int& progress) {
    progress = 0;
    if (bytesOf(now, source) != bytesOf(before, source)) return std::string("the source changed");
    std::string former = bytesOf(before, target), done = bytesOf(after, target);
    std::string bytes = bytesOf(now, target);
    if (bytes == done) {
      progress = 1;
      return std::string();
    }
    if (bytes.size() < former.size() || bytes.compare(0, kRecord, former, 0, kRecord) != 0 ||
        bytes.compare(kRecord, std::string::npos, done, kRecord, bytes.size() - kRecord) != 0) {
      return std::string("the target is neither its former list nor the merge");
    }
    return std::string();
  };
}

// In a key script: the user waits a moment before the next key (a key typed ahead of a sort
// would be taken by the sort's look at the keyboard).
constexpr char kWait = '\x01';

struct Scenario {
  std::string name;
  Folder before;
  std::string preamble = "";  // keys from the main menu up to the operation
  std::string keys;           // the operation, until its result shows
  StateCheck check;
  // What the whole operation must have done, checked on the run without faults.
  std::function<void(const Folder& before, const Folder& after)> result;
  // Where the screen shows that the operation was done.
  int doneRow = 6;
  int doneColumn = 36;
  std::string doneText = "MAIN MENU";
  // The operation makes at least this many changing calls, so that it is stopped at several
  // points on its way.
  int leastCalls = 1;
  // Sets the drive up further once the lists are written (a second name for a list, say).
  std::function<void(const fs::path& disk)> prepare = [](const fs::path&) {};
  // What must hold of the drive beyond its files: empty, or what is wrong.
  std::function<std::string(const fs::path& disk)> extraCheck = [](const fs::path&) {
    return std::string();
  };
};

// What a refusal of the disk shows on the screen: the error screen, or the message of a
// command's own rule.
bool showsFailure(const platform::Console& con) {
  static const char* const messages[] = {"AT LOCATION",
                                         "DISK IS FULL.",
                                         "No space in disk directory",
                                         "write-protected",
                                         "is not available or disk is not ready",
                                         "close drive door"};
  for (int r = 1; r <= 25; ++r) {
    std::string row = platform::rowText(con, r);
    for (const char* message : messages) {
      if (row.find(message) != std::string::npos) return true;
    }
  }
  return false;
}

// Hands out the key script, sets the fault plan (counting the calls from zero) as the first key
// of the operation goes out, so that only the operation's own calls count, and notes whether
// any screen shown told of a failure.
class WatchingTerminal final : public testing::ForwardingTerminal {
 public:
  WatchingTerminal(std::unique_ptr<platform::Terminal> inner, std::size_t keysBefore,
                   std::string plan, bool& failureShown)
      : ForwardingTerminal(std::move(inner)),
        keysBefore_(keysBefore),
        plan_(std::move(plan)),
        failureShown_(failureShown) {}
  platform::KeyRead readKey(int waitMs) override {
    platform::KeyRead read = inner().readKey(waitMs);
    if (read.kind == platform::KeyRead::Kind::key && handed_++ == keysBefore_) {
      platform::fileops::setFaultPlan(plan_);
    }
    return read;
  }
  void show(const platform::Console& con) override {
    if (!failureShown_ && showsFailure(con)) failureShown_ = true;
    inner().show(con);
  }

 private:
  std::size_t keysBefore_;
  std::size_t handed_ = 0;
  std::string plan_;
  bool& failureShown_;
};

// Takes the fault plan away again when a run in this process is over.
struct NoFaultsAfterwards {
  ~NoFaultsAfterwards() { platform::fileops::setFaultPlan(""); }
};

constexpr int kKeysRanOut = 129;

// How a run of the program ended.
struct Run {
  int status = 0;
  bool done = false;          // the key script ran out with the operation's result shown
  bool failureShown = false;  // some screen told of a failure, or the program ended with one
  std::uint64_t calls = 0;    // the changing calls the operation made
};

// The whole program, from the main menu, on drive A = `disk`, with `plan` for the operation;
// the key script runs out once the operation's result shows.
Run runProgram(TestProgram& t, const Scenario& s, const fs::path& disk, const std::string& plan) {
  Run run;
  t.mapDrive('A', disk);
  t.type(s.preamble);
  for (char key : s.keys) {
    if (key == kWait) {
      t.pause(1000);
    } else {
      t.type(std::string(1, key));
    }
  }
  auto& slot = t.program().platform.terminal;
  slot = std::make_unique<WatchingTerminal>(std::move(slot), s.preamble.size(), plan,
                                            run.failureShown);
  {
    NoFaultsAfterwards reset;
    run.status = t.runMenu();
    run.calls = platform::fileops::callCount();
  }
  run.done = run.status == kKeysRanOut && t.shows(s.doneRow, s.doneColumn, s.doneText);
  // The program ended by a failure with the system's report, written on the screen.
  const std::string prefix = "pelidor: ";
  const std::string& report = t.lastEnd.report;
  if (run.status == 1 && report.starts_with(prefix)) {
    std::string screen;
    for (int r = 1; r <= 25; ++r) screen += t.row(r) + "\n";
    if (screen.find(report.substr(prefix.size(), 40)) != std::string::npos) {
      run.failureShown = true;
    }
  }
  return run;
}

// The next run's lock on each list of the drive, which finishes a new version that a killed run
// was writing over the list itself.
void openEachList(const fs::path& disk) {
  for (const auto& entry : fs::directory_iterator(disk)) {
    std::string name = entry.path().filename().string();
    if (name[0] == '.' || !entry.is_regular_file()) continue;
    platform::DiskFile file;
    if (platform::openRandomPath(entry.path(), file, false)) continue;
    datafile::ListLock lock;
    datafile::lockOpenList(file.fd(), entry.path(), lock);
  }
}

// The checks every state of the drive must pass, as the next run finds it: each list sound and
// taken by SELECT FILES, no file that was not there before or after, and the operation's own
// check.
void expectSound(const Scenario& s, const Folder& after, const fs::path& disk, int& progress) {
  openEachList(disk);
  EXPECT_EQ(s.extraCheck(disk), "");
  Folder now = snapshot(disk);
  for (const auto& [name, bytes] : now.files) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(s.before.files.count(name) || after.files.count(name)) << "a new file appeared";
    EXPECT_EQ(listProblems(bytes), "");
    std::string list = name.substr(0, name.size() - 4);
    EXPECT_EQ(selectFilesRefuses(disk, list), "");
  }
  EXPECT_EQ(s.check(s.before, after, now, progress), "");
}

struct Drive {
  TempDir root;
  fs::path disk = root / "disk";
  fs::path scratch = root / "scratch";
  explicit Drive(const Scenario& s) {
    fs::create_directories(disk);
    fs::create_directories(scratch);
    restore(disk, s.before);
    s.prepare(disk);
  }
};

enum class ChildEnd { killed, finished, failed };

// Runs the scenario in a child process that the fault plan kills.
ChildEnd runKilled(const Scenario& s, const Drive& drive, int k) {
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = ::fork();
  if (pid == 0) {
    // A killed child cannot remove its temporary folders: they go inside the test's.
    ::setenv("TMPDIR", drive.scratch.c_str(), 1);
    int status = 0;
    {
      TestProgram t;
      status = runProgram(t, s, drive.disk, "kill:" + std::to_string(k)).status;
    }
    ::_exit(status == kKeysRanOut ? 0 : 1);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return ChildEnd::failed;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return ChildEnd::killed;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::finished : ChildEnd::failed;
}

// The whole test of one scenario: a run without faults counts the K changing calls and gives
// the files after the operation; then a kill before each call, and an error at each call.
void crashAtEveryCall(const Scenario& s) {
  Folder after;
  std::uint64_t calls = 0;
  {
    Drive drive(s);
    TestProgram t;
    Run run = runProgram(t, s, drive.disk, "");
    ASSERT_TRUE(run.done && !run.failureShown) << t.screenDump();
    calls = run.calls;
    after = snapshot(drive.disk);
    EXPECT_TRUE(after.hidden.empty());
    s.result(s.before, after);
  }
  const int K = static_cast<int>(calls);
  ASSERT_GE(K, s.leastCalls);

  // The drive holds no file but the lists before and after.
  auto expectNothingLeftBehind = [&](const Folder& now) {
    for (const auto& [name, bytes] : now.files) {
      EXPECT_TRUE(s.before.files.contains(name) || after.files.contains(name))
          << "left behind: " << name;
    }
  };

  int previous = 0;
  for (int k = 1; k <= K + 1; ++k) {
    SCOPED_TRACE("killed before call " + std::to_string(k) + " of " + std::to_string(K));
    Drive drive(s);
    ChildEnd end = runKilled(s, drive, k);
    EXPECT_EQ(end, k <= K ? ChildEnd::killed : ChildEnd::finished);
    int progress = 0;
    expectSound(s, after, drive.disk, progress);
    EXPECT_GE(progress, previous) << "what was stored before is lost";
    // The drive holds the lists and nothing else, but for the work file of the killed run,
    // which the next run clears.
    Folder now = snapshot(drive.disk);
    expectNothingLeftBehind(now);
    for (const std::string& name : now.hidden) {
      EXPECT_NE(name.find(".pelidor-"), std::string::npos) << "left behind: " << name;
      EXPECT_EQ(name.find("journal"), std::string::npos) << "not finished: " << name;
    }
    previous = progress;
    if (k == K + 1) {
      EXPECT_TRUE(snapshot(drive.disk).files == after.files) << "not killed, but not all done";
    }
  }

  int faults = 0;
  for (int k = 1; k <= K; ++k) {
    for (const char* kind : {"eio", "enospc"}) {
      for (bool lasting : {false, true}) {
        std::string plan = kind + (":" + std::to_string(k)) + (lasting ? "+" : "");
        SCOPED_TRACE(plan + " of " + std::to_string(K) + " calls");
        ++faults;
        Drive drive(s);
        TestProgram t;
        Run run = runProgram(t, s, drive.disk, plan);
        // Done, or a failure shown; a failure shown and then overcome (the user went on and
        // tried again) counts as done. A command that says it could not write and goes back
        // to the menu (a sort) leaves the files as they were.
        EXPECT_TRUE(run.done || run.failureShown) << "nothing shown\n" << t.screenDump();
        int progress = 0;
        expectSound(s, after, drive.disk, progress);
        Folder now = snapshot(drive.disk);
        if (run.done) {
          EXPECT_TRUE(now.files == after.files || (run.failureShown && now.files == s.before.files))
              << "shown as done, but not all done";
        }
        expectNothingLeftBehind(now);
        // A disk that failed once is cleaned up after; one that keeps failing may not be.
        if (!lasting) {
          EXPECT_EQ(now.hidden, std::vector<std::string>{});
        }
      }
    }
  }
  std::printf("%s: %d changing calls, %d kills, %d injected faults\n", s.name.c_str(), K, K,
              faults);
}

// SELECT FILES for LIST, drive A, no change to the description (or none for a new list), and
// back to the main menu.
const std::string kSelectList = "9\rLIST\r\r\r\r";

// One record for ADD: the name, the organization (none), street, city, and the four fields
// after them left empty, then the Enter that stores it.
std::string addedRecord(const std::string& name, const std::string& street,
                        const std::string& city) {
  return name + "\r\r" + street + "\r" + city + "\r\r\r\r\r" + "\r";
}

const std::string kThreeRecords = addedRecord("ANN ONE", "1 ELM ST", "OMAHA") +
                                  addedRecord("BOB TWO", "2 ELM ST", "TULSA") +
                                  addedRecord("CAROL THREE", "3 ELM ST", "RENO");

Folder listFolder(const std::string& bytes) {
  Folder f;
  f.files["LIST.PLD"] = bytes;
  return f;
}

Folder twoLists(const std::string& source, const std::string& target) {
  Folder f;
  f.files["OLD.PLD"] = source;
  if (!target.empty()) f.files["NEW.PLD"] = target;
  return f;
}

TEST(CrashPoints, AddRecords) {
  // Three records, the empty name that ends the run, the summary's Enter.
  std::string keys = "1\r\r\r\r\r" + kThreeRecords + "\r\r";
  auto threeMore = [](const Folder& before, const Folder& after) {
    std::string old = bytesOf(before, "LIST.PLD"), now = bytesOf(after, "LIST.PLD");
    int first = old.empty() ? 1 : countOf(old);
    EXPECT_EQ(countOf(now), first + 3);
    EXPECT_EQ(recordOf(now, first + 3).substr(0, 20), "PTHREE!CAROL!!!     ");
  };
  crashAtEveryCall({.name = "ADD to a list",
                    .before = listFolder(listOf(12, "TGT", "CLIENTS")),
                    .preamble = kSelectList,
                    .keys = keys,
                    .check = appended("LIST.PLD"),
                    .result = threeMore});
  crashAtEveryCall({.name = "ADD to a new list",
                    .before = Folder{},
                    .preamble = kSelectList,
                    .keys = keys,
                    .check = appended("LIST.PLD"),
                    .result = threeMore});
}

TEST(CrashPoints, ChangeAndDeleteRecords) {
  // The city of record 3 (the file's sort key) and the street of record 7.
  crashAtEveryCall({.name = "CHANGE",
                    .before = listFolder(listOf(12, "TGT", "CLIENTS")),
                    .preamble = kSelectList,
                    .keys = "2\r3\r\r\r\rOAKLAND\r\r\r\r\rC7\r\r\r9 ELM ST\r\r\r\r\r\r\r",
                    .check = inPlace("LIST.PLD"),
                    .result = [](const Folder&, const Folder& after) {
                      std::string now = bytesOf(after, "LIST.PLD");
                      EXPECT_EQ(recordOf(now, 4).substr(74, 7), "OAKLAND");
                      EXPECT_EQ(recordOf(now, 8).substr(54, 8), "9 ELM ST");
                      EXPECT_EQ(now[3], '\0');  // no longer sorted by city
                    }});
  // Records 2 and 9, each deletion confirmed twice.
  crashAtEveryCall({.name = "DELETE",
                    .before = listFolder(listOf(12, "TGT", "CLIENTS")),
                    .preamble = kSelectList,
                    .keys = "3\r2\rYYD9\rYY\r",
                    .check = inPlace("LIST.PLD"),
                    .result = [](const Folder&, const Folder& after) {
                      std::string now = bytesOf(after, "LIST.PLD");
                      EXPECT_TRUE(isDeleted(recordOf(now, 3)));
                      EXPECT_TRUE(isDeleted(recordOf(now, 10)));
                    }});
}

TEST(CrashPoints, SortRecords) {
  // By city, capitals as typed; large enough for the keyboard to be looked at during the sort.
  Folder big = listFolder(listOf(2000, "TGT", "CLIENTS", false));
  crashAtEveryCall({.name = "SORT",
                    .before = big,
                    .preamble = kSelectList,
                    .keys = "4\r4\r\r" + std::string(1, kWait) + "\r",
                    .check = wholeFiles(),
                    .result = [](const Folder&, const Folder& after) {
                      std::string now = bytesOf(after, "LIST.PLD");
                      EXPECT_EQ(now.substr(3, 4), "CITY");
                      EXPECT_EQ(countOf(now), 2001 - 333);  // the deleted entries removed
                      for (int n = 3; n <= countOf(now); ++n) {
                        ASSERT_LE(recordOf(now, n - 1).substr(74, 18),
                                  recordOf(now, n).substr(74, 18));
                      }
                    }});
  // A list with a second name (a hard link beside the drive) is sorted over itself, through a
  // journal that the next run finishes: both names read the same list at every moment.
  auto secondName = [](const fs::path& disk) { return disk.parent_path() / "OTHER.PLD"; };
  crashAtEveryCall(
      {.name = "SORT of a list with a second name",
       .before = listFolder(listOf(300, "TGT", "CLIENTS", false)),
       .preamble = kSelectList,
       .keys = "4\r4\r\r" + std::string(1, kWait) + "\r",
       .check = wholeFiles(),
       .result =
           [](const Folder&, const Folder& after) {
             EXPECT_EQ(bytesOf(after, "LIST.PLD").substr(3, 4), "CITY");
           },
       .leastCalls = 6,
       .prepare =
           [&](const fs::path& disk) { fs::create_hard_link(disk / "LIST.PLD", secondName(disk)); },
       .extraCheck =
           [&](const fs::path& disk) {
             struct stat one {
             }, two{};
             if (::stat((disk / "LIST.PLD").c_str(), &one) != 0 ||
                 ::stat(secondName(disk).c_str(), &two) != 0 || one.st_ino != two.st_ino) {
               return std::string("the two names are no longer one list");
             }
             return std::string();
           }});
  // Stopped with Esc at the third look at the keyboard, the first two finding other keys.
  crashAtEveryCall({.name = "SORT aborted",
                    .before = big,
                    .preamble = kSelectList,
                    .keys = "4\r4\r\rxx\x1b" + std::string(1, kWait) + "\r",
                    .check = wholeFiles(),
                    .result = [](const Folder& before, const Folder& after) {
                      std::string old = bytesOf(before, "LIST.PLD");
                      std::string now = bytesOf(after, "LIST.PLD");
                      EXPECT_EQ(now[3], '\0');  // unsorted
                      EXPECT_EQ(countOf(now), countOf(old));
                      EXPECT_NE(now.substr(kRecord), old.substr(kRecord));  // some exchanges made
                    }});
}

TEST(CrashPoints, CopyMergeAndRename) {
  const std::string source = listOf(12, "SRC", "SOURCE");
  const std::string former = listOf(20, "TGT", "FORMER");  // longer than the source
  auto copied = [&](const Folder&, const Folder& after) {
    std::string now = bytesOf(after, "NEW.PLD");
    EXPECT_EQ(now.substr(0, source.size()), source);
    EXPECT_EQ(bytesOf(after, "OLD.PLD"), source);
  };
  crashAtEveryCall({.name = "COPY to a new list",
                    .before = twoLists(source, ""),
                    .keys = "10\r2\rOLD\r\rNEW\r\r",
                    .check = wholeFiles(),
                    .result = copied,
                    .doneRow = 20,
                    .doneColumn = 14,
                    .doneText = "COPY OF `A:OLD.PLD' TO `A:NEW.PLD' DONE",
                    .leastCalls = 6});
  crashAtEveryCall({.name = "COPY over a list",
                    .before = twoLists(source, former),
                    .keys = "10\r2\rOLD\r\rNEW\r\ry",
                    .check = wholeFiles(),
                    .result = copied,
                    .doneRow = 20,
                    .doneColumn = 14,
                    .doneText = "COPY OF `A:OLD.PLD' TO `A:NEW.PLD' DONE",
                    .leastCalls = 6});
  crashAtEveryCall({.name = "MERGE",
                    .before = twoLists(source, former),
                    .keys = "10\r4\rOLD\r\rNEW\r\ry",
                    .check = merged("OLD.PLD", "NEW.PLD"),
                    .result =
                        [&](const Folder&, const Folder& after) {
                          std::string now = bytesOf(after, "NEW.PLD");
                          EXPECT_EQ(countOf(now), 21 + 12);
                          EXPECT_EQ(now.substr(kRecord, former.size() - kRecord),
                                    former.substr(kRecord));
                          EXPECT_EQ(now.substr(former.size()), source.substr(kRecord));
                        },
                    .doneRow = 20,
                    .doneColumn = 14,
                    .doneText = "MERGE OF `A:OLD.PLD' INTO `A:NEW.PLD' DONE",
                    .leastCalls = 6});
  crashAtEveryCall({.name = "RENAME",
                    .before = twoLists(source, ""),
                    .keys = "10\r1\rOLD\r\rNEW\r",
                    .check = wholeFiles(),
                    .result =
                        [&](const Folder&, const Folder& after) {
                          EXPECT_EQ(after.files.size(), 1u);
                          EXPECT_EQ(bytesOf(after, "NEW.PLD"), source);
                        },
                    .doneRow = 20,
                    .doneColumn = 14,
                    .doneText = "RENAME OF `A:OLD.PLD' TO `A:NEW.PLD' DONE"});
}

}  // namespace
}  // namespace pelidor::robustness
