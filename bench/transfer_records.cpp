// SPDX-License-Identifier: GPL-3.0-or-later
// Times COPY and MERGE on the largest lists a header can count (32 766 entries, about 4 MB),
// with the number of file-changing calls and the growth of the process's peak memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "files/transfer.h"
#include "support/fault_plan.h"
#include "support/pld_fixture.h"
#include "support/test_program.h"

namespace fx = pelidor::testing;
namespace files = pelidor::files;
namespace platform = pelidor::platform;
namespace shell = pelidor::shell;

namespace {

// Builds one entry and repeats it, so all entries of a list are the same, and a merge meets the
// same entry in both lists.
std::string bigList(int entries) {
  fx::FixtureEntry e;
  e.name = "PERSON!ANN";
  e.city = "BOSTON";
  e.state = "MA";
  e.postalCode = "02110";
  std::string record = fx::entryBytes(e);
  std::vector<std::string> records(static_cast<std::size_t>(entries), record);
  fx::FixtureHeader h;
  h.description = "LARGEST LIST";
  return fx::pldFile(h, records);
}

// The highest use of the process so far, which never falls. A difference of two readings therefore
// shows only growth past the earlier peak: an operation that stays below it prints +0 KB, however
// much it used.
long peakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void measure(const char* what, files::FileOperation op, const std::string& target,
             const std::function<void(fx::TestProgram&)>& prepare) {
  fx::TestProgram t;
  // Runs before the memory, the call counter and the clock are read, so writing the source and
  // target lists is not charged to the transfer.
  prepare(t);
  long before = peakKb();
  std::uint64_t calls = platform::fileops::callCount();
  auto start = std::chrono::steady_clock::now();
  // Starts as notDone so that a run which ends before transferRecords returns is printed as
  // FAILED.
  files::TransferResult result = files::TransferResult::notDone;
  t.run([&](shell::Program& p) { result = files::transferRecords(p, op, "A:SRC.PLD", target); });
  auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
  // The call counter covers the whole process, so the reading from before is subtracted.
  std::printf("%-44s %s  %8.1f ms  %6llu file changes  peak memory +%ld KB\n", what,
              result == files::TransferResult::done ? "done" : "FAILED", ms.count(),
              static_cast<unsigned long long>(platform::fileops::callCount() - calls),
              peakKb() - before);
}

}  // namespace

int main() {
  const std::string largest = bigList(32766);
  // Two halves of 16383 make 32766, so the merge fills its target exactly to the largest count.
  const std::string half = bigList(16383);
  measure("copy 32766 entries to a new list", files::FileOperation::copy, "A:NEW.PLD",
          [&](fx::TestProgram& t) { fx::writeFileBytes(t.driveA() / "SRC.PLD", largest); });
  // The target already exists here, unlike in the first copy, so this times replacing a full list.
  measure("copy 32766 entries over a list of 32766", files::FileOperation::copy, "A:NEW.PLD",
          [&](fx::TestProgram& t) {
            fx::writeFileBytes(t.driveA() / "SRC.PLD", largest);
            fx::writeFileBytes(t.driveA() / "NEW.PLD", largest);
          });
  measure("merge 16383 entries into a list of 16383", files::FileOperation::merge, "A:TGT.PLD",
          [&](fx::TestProgram& t) {
            fx::writeFileBytes(t.driveA() / "SRC.PLD", half);
            fx::writeFileBytes(t.driveA() / "TGT.PLD", half);
          });
  return 0;
}
