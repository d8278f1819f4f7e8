// The sort engine: Shell's diminishing-increment method, the increment halved on every pass,
// over the entries of the open data file; then the deleted entries gathered at the end are
// dropped and the header records the order. The entries are sorted in memory and the file is
// rewritten in one step, so a list is never left half exchanged.
#pragma once

#include "shell/program.h"
#include "sort/sort_keys.h"

namespace pelidor::sort {

enum class SortOutcome { completed, aborted };

// What a run did, for the benchmark and the tests.
struct SortStats {
  long long comparisons = 0;
  long long exchanges = 0;
  int removed = 0;  // deleted entries dropped from the end
};

// The keyboard is checked for Esc at the first comparison and then after every this many.
inline constexpr int kKeyCheckEvery = 4096;

// Sorts the open file by `order`, drawing rows 16 to 20; `capitalsOption` is 'Y' or 'N'.
// Esc aborts: the file keeps the exchanges made so far and is marked unsorted.
SortOutcome sortFile(shell::Program& p, SortOrder order, char capitalsOption,
                     SortStats* stats = nullptr);

namespace location {
inline constexpr int sortRead = 500;
inline constexpr int sortWrite = 501;
}  // namespace location

}  // namespace pelidor::sort
