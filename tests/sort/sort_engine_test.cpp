// SPDX-License-Identifier: GPL-3.0-or-later
// The sort engine against the on-disk reference, the header it writes, the deleted entries it
// removes, Esc, and how little it asks of the disk.
#include "sort/sort_engine.h"
#include "sort/sort_menu.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "datafile/list_file.h"
#include "platform/keys.h"
#include "sort/random_list.h"
#include "sort/reference_sort.h"
#include "support/fault_plan.h"
#include "support/pld_fixture.h"
#include "support/test_program.h"

namespace pelidor::sort {
namespace {

namespace fs = std::filesystem;
using pelidor::testing::deletedBytes;
using pelidor::testing::entryBytes;
using pelidor::testing::FixtureEntry;
using pelidor::testing::FixtureHeader;
using pelidor::testing::pldFile;
using pelidor::testing::readFileBytes;
using pelidor::testing::TempDir;
using pelidor::testing::TestProgram;
using pelidor::testing::writeFileBytes;

constexpr std::array<SortOrder, 8> kOrders = {
    SortOrder::nameMixed, SortOrder::nameBusinessFirst, SortOrder::organization, SortOrder::city,
    SortOrder::state,     SortOrder::postalCode,        SortOrder::telephone,    SortOrder::idCode};

// Runs the engine on A:LIST.PLD holding `bytes`; returns the outcome and leaves the file.
struct EngineRun {
  TestProgram t;
  SortOutcome outcome = SortOutcome::completed;
  SortStats stats;
  int lastRecordAfter = 0;

  void run(const std::string& bytes, SortOrder order, char capitals) {
    writeFileBytes(t.driveA() / "LIST.PLD", bytes);
    datafile::ListFile file;
    ASSERT_FALSE(pelidor::testing::openListFile(t.program().platform.drives, "A:LIST.PLD",
                                                t.clock().dateText(), file));
    t.program().listFile = &file;
    t.run([&](shell::Program& p) { outcome = sortFile(p, order, capitals, &stats); });
    t.program().listFile = nullptr;
    lastRecordAfter = file.lastRecord;
    // The open file reads the new version after it was replaced.
    ASSERT_FALSE(datafile::tryReadRecord(file, 1));
    EXPECT_EQ(std::max(1, record::getLastRecord(file.buffer)), file.lastRecord);
  }
  std::string bytes() const { return readFileBytes(t.driveA() / "LIST.PLD"); }
};

std::string referenceResult(const std::string& bytes, SortOrder order, char capitals,
                            long long abortAt = -1) {
  TempDir dir;
  writeFileBytes(dir / "LIST.PLD", bytes);
  reference::sortOnDisk(dir / "LIST.PLD", order, capitals, "03-05-1990", abortAt);
  return readFileBytes(dir / "LIST.PLD");
}

TEST(SortEngine, GivesTheSameFileAsTheSortOnDisk) {
  std::mt19937 rng(20240611);
  const std::array<int, 9> sizes = {0, 1, 2, 3, 5, 16, 33, 64, 150};
  for (SortOrder order : kOrders) {
    for (char capitals : {'Y', 'N'}) {
      for (int size : sizes) {
        bool tail = rng() % 2 == 0;
        std::string original = sort::testing::randomList(rng, size, tail);
        EngineRun engine;
        engine.run(original, order, capitals);
        std::string want = referenceResult(original, order, capitals);
        ASSERT_EQ(engine.bytes(), want)
            << "order " << static_cast<int>(order) << ", capitals " << capitals << ", " << size
            << " entries" << (tail ? " with records beyond the last" : "");
      }
    }
  }
}

// A list cut short (its header counts more records than the file holds, the last one perhaps
// in part) is damaged: the sort works on the records present, a last one cut short read with
// code 0 for what is missing, and the header it writes counts them.
TEST(SortEngine, ListShorterThanItsHeaderSaysSortsTheRecordsPresent) {
  std::mt19937 rng(5);
  std::string whole = sort::testing::randomList(rng, 60, false);
  for (std::size_t cut : {whole.size() - 128, whole.size() - 200, std::size_t{128 * 3 + 17}}) {
    std::string original = whole.substr(0, cut);
    std::string counted = original;
    auto present = static_cast<int>((cut + 127) / 128);
    pelidor::testing::setLastRecord(counted, present);
    EngineRun engine;
    engine.run(original, SortOrder::nameMixed, 'N');
    // A last record cut short is written whole, with its NULs.
    std::string expected = referenceResult(counted, SortOrder::nameMixed, 'N');
    expected.resize(
        std::max<std::size_t>(expected.size(), static_cast<std::size_t>(present) * 128u), '\0');
    ASSERT_EQ(engine.bytes(), expected) << cut << " bytes";
  }
}

TEST(SortEngine, AbortLeavesTheSameFileAsTheSortOnDisk) {
  std::mt19937 rng(7);
  std::string original = sort::testing::randomList(rng, 800, true);
  EngineRun engine;
  // The first key check discards "x"; the second, kKeyCheckEvery comparisons later, sees Esc.
  engine.t.type("x").key(platform::keys::kEsc);
  engine.run(original, SortOrder::city, 'N');
  ASSERT_EQ(engine.outcome, SortOutcome::aborted);
  EXPECT_EQ(engine.stats.comparisons, kKeyCheckEvery);
  EXPECT_GT(engine.stats.exchanges, 0);
  EXPECT_EQ(engine.bytes(), referenceResult(original, SortOrder::city, 'N', kKeyCheckEvery));
  EXPECT_TRUE(engine.t.shows(18, 30, "  SORTING ABORTED  "));
  EXPECT_EQ(engine.t.fg(18, 30), engine.t.program().colours.frame);
  EXPECT_EQ(engine.t.row(16), "");
  EXPECT_EQ(engine.t.row(19), "");
}

TEST(SortEngine, EscBeforeTheFirstComparisonExchangesNothing) {
  std::mt19937 rng(11);
  std::string original = sort::testing::randomList(rng, 40, false);
  EngineRun engine;
  engine.t.key(platform::keys::kEsc);
  engine.run(original, SortOrder::nameMixed, 'Y');
  ASSERT_EQ(engine.outcome, SortOutcome::aborted);
  EXPECT_EQ(engine.stats.exchanges, 0);
  std::string after = engine.bytes();
  // Only the sort state and the program tag change; entries, count and date stay.
  std::string want = original;
  want.replace(3, 16, std::string(1, '\0') + std::string(15, ' '));
  want.replace(116, 12, "PELIDOR 3.21");
  EXPECT_EQ(after, want);
}

// Every header field, after the runs that write the header.
TEST(SortEngine, HeaderFieldsWrittenAndLeft) {
  FixtureEntry a, b;
  a.name = "ADAMS!ANN!!!";
  a.city = "BOSTON";
  b.name = "BAKER!BOB!!!";
  b.city = "AUSTIN";
  FixtureHeader h;
  h.sortState = "NAME";
  h.lastUpdate = "01-02-1989";
  h.description = "CLIENTS OF THE WEST OFFICE";
  h.programTag = "OLDPROG 1.00";
  auto withReserved = [](std::string bytes) {
    bytes.replace(84, 32, "RESERVED BYTES KEPT AS THEY ARE!");
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<std::string> entries;
    SortOrder order;
    int lastRecord;
    const char* sortState;
    const char* lastUpdate;
  };
  const std::vector<Case> cases = {
      {"nothing removed", {entryBytes(a), entryBytes(b)}, SortOrder::city, 3, "CITY", "01-02-1989"},
      {"deleted entries removed",
       {entryBytes(a), deletedBytes(), entryBytes(b)},
       SortOrder::nameBusinessFirst,
       3,
       "NAME: BUS.,PERS.",
       "03-05-1990"},
      {"telephone order fills the field",
       {entryBytes(a)},
       SortOrder::telephone,
       2,
       "TELEPHONE NUMBER",
       "01-02-1989"},
  };
  for (const Case& c : cases) {
    std::string original = withReserved(pldFile(h, c.entries));
    EngineRun engine;
    engine.run(original, c.order, 'N');
    std::string after = engine.bytes();
    ASSERT_GE(after.size(), 128u) << c.what;
    record::Record header;
    std::copy(after.begin(), after.begin() + 128, header.begin());
    EXPECT_EQ(record::getLastRecord(header), c.lastRecord) << c.what;
    EXPECT_EQ(after[2], ' ') << c.what;
    std::string state = c.sortState;
    state.resize(16, ' ');
    EXPECT_EQ(after.substr(3, 16), state) << c.what;
    EXPECT_EQ(after.substr(19, 10), c.lastUpdate) << c.what;
    EXPECT_EQ(after.substr(29, 55), original.substr(29, 55)) << c.what;
    EXPECT_EQ(after.substr(84, 32), "RESERVED BYTES KEPT AS THEY ARE!") << c.what;
    EXPECT_EQ(after.substr(116, 12), "PELIDOR 3.21") << c.what;
    EXPECT_EQ(engine.lastRecordAfter, c.lastRecord) << c.what;
  }
}

TEST(SortEngine, FileWithoutEntriesIsNotWritten) {
  FixtureHeader h;
  h.programTag = "OLDPROG 1.00";
  std::string original = pldFile(h, {});
  EngineRun engine;
  engine.run(original, SortOrder::city, 'N');
  EXPECT_EQ(engine.outcome, SortOutcome::completed);
  EXPECT_EQ(engine.bytes(), original);
  EXPECT_TRUE(engine.t.shows(18, 25, "TOTAL RECORDS SORTED:     0      "));
  EXPECT_TRUE(engine.t.shows(16, 29, "TO ABORT, PRESS <ESC>."));
  EXPECT_EQ(engine.t.row(19), "");
}

// A sort killed before its rename leaves its work file; the next sort of the list removes it,
// but not one of a sort still running in another process.
TEST(SortEngine, RemovesTheWorkFilesOfKilledSorts) {
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  EngineRun engine;
  fs::path stale = engine.t.driveA() / (".LIST.PLD.pelidor-" + std::to_string(gone) + "-0");
  fs::path running =
      engine.t.driveA() / (".LIST.PLD.pelidor-" + std::to_string(::getppid()) + "-0");
  fs::path other = engine.t.driveA() / (".OTHER.PLD.pelidor-" + std::to_string(gone) + "-0");
  for (const fs::path& f : {stale, running, other}) writeFileBytes(f, "half a list");
  FixtureEntry b;
  b.name = "B!B!!!";
  FixtureEntry a;
  a.name = "A!A!!!";
  engine.run(pldFile({}, {entryBytes(b), entryBytes(a)}), SortOrder::nameMixed, 'N');
  EXPECT_EQ(engine.outcome, SortOutcome::completed);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(running));
  EXPECT_TRUE(fs::exists(other));
}

// Only the run of deleted entries at the end goes; records beyond the new last one stay.
TEST(SortEngine, RemovesOnlyTheDeletedEntriesAtTheEnd) {
  FixtureEntry boston, older;
  boston.name = "ADAMS!ANN!!!";
  boston.city = "BOSTON";
  older.name = std::string(25, '~') + "ABC";
  {
    // An older-form deleted entry that is never exchanged keeps its place and its form.
    older.city = "AAA";
    std::string original = pldFile({}, {entryBytes(older), entryBytes(boston), deletedBytes()});
    EngineRun engine;
    engine.run(original, SortOrder::city, 'N');
    std::string after = engine.bytes();
    EXPECT_EQ(engine.stats.removed, 1);
    EXPECT_EQ(engine.lastRecordAfter, 3);
    EXPECT_EQ(after.substr(128, 256), original.substr(128, 256));
    EXPECT_EQ(after.substr(384), deletedBytes());
    EXPECT_TRUE(engine.t.shows(18, 25, "TOTAL RECORDS SORTED:     3      "));
    EXPECT_TRUE(engine.t.shows(19, 25, "DELETED RECORDS REMOVED:  1 "));
    EXPECT_TRUE(engine.t.shows(20, 25, "VALID RECORDS REMAINING:  2 "));
    EXPECT_EQ(engine.t.fg(20, 25), engine.t.program().colours.accent);
  }
  {
    // Exchanged, it is written in the current form and removed from the end.
    older.city = "ZZZ";
    std::string original = pldFile({}, {entryBytes(older), entryBytes(boston)});
    EngineRun engine;
    engine.run(original, SortOrder::city, 'N');
    std::string after = engine.bytes();
    EXPECT_EQ(engine.stats.exchanges, 1);
    EXPECT_EQ(engine.lastRecordAfter, 2);
    EXPECT_EQ(after.substr(128, 128), entryBytes(boston));
    EXPECT_EQ(after.substr(256), deletedBytes());
  }
  {
    // One entry, deleted: no comparison, removed, and the list is left with none.
    std::string original = pldFile({}, {deletedBytes()});
    EngineRun engine;
    engine.run(original, SortOrder::idCode, 'Y');
    EXPECT_EQ(engine.stats.comparisons, 0);
    EXPECT_EQ(engine.lastRecordAfter, 1);
    EXPECT_EQ(engine.bytes().substr(19, 10), "03-05-1990");
    EXPECT_TRUE(engine.t.shows(20, 25, "VALID RECORDS REMAINING:  0 "));
  }
}

// Read and write calls of the process, from the kernel's own count.
bool ioCalls(long long& reads, long long& writes) {
  std::ifstream io("/proc/self/io");
  std::string name;
  long long value = 0;
  reads = writes = -1;
  while (io >> name >> value) {
    if (name == "syscr:") reads = value;
    if (name == "syscw:") writes = value;
  }
  return reads >= 0 && writes >= 0;
}

TEST(SortEngine, DiskCallsDoNotGrowWithComparisons) {
  long long r0 = 0, w0 = 0;
  if (!ioCalls(r0, w0)) GTEST_SKIP() << "no /proc/self/io here";
  std::mt19937 rng(3);
  for (int entries : {300, 3000}) {
    std::string original = sort::testing::randomList(rng, entries, false);
    EngineRun engine;
    writeFileBytes(engine.t.driveA() / "LIST.PLD", original);
    datafile::ListFile file;
    ASSERT_FALSE(pelidor::testing::openListFile(engine.t.program().platform.drives, "A:LIST.PLD",
                                                "03-05-1990", file));
    engine.t.program().listFile = &file;
    long long reads = 0, writes = 0;
    ioCalls(reads, writes);
    std::uint64_t changes = platform::fileops::callCount();
    engine.t.run([&](shell::Program& p) { sortFile(p, SortOrder::nameMixed, 'N', &engine.stats); });
    long long reads2 = 0, writes2 = 0;
    ioCalls(reads2, writes2);
    engine.t.program().listFile = nullptr;
    EXPECT_GT(engine.stats.comparisons, 10LL * entries);
    EXPECT_LE(reads2 - reads, 4) << entries << " entries";
    EXPECT_LE(writes2 - writes, 4) << entries << " entries";
    // Create, write, flush, rename, flush the folder.
    EXPECT_LE(platform::fileops::callCount() - changes, 6u) << entries << " entries";
  }
}

}  // namespace
}  // namespace pelidor::sort
