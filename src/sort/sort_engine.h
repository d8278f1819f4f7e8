// SPDX-License-Identifier: GPL-3.0-or-later
// The sort engine: Shell's diminishing-increment method, the increment halved on every pass,
// over the entries of the open data file; then the deleted entries gathered at the end are
// dropped and the header records the order. The entries are sorted in memory and the file is
// rewritten in one step, so a list is never left half exchanged.
#pragma once

#include <functional>

#include "platform/condition.h"
#include "shell/program.h"
#include "sort/sort_keys.h"

namespace pelidor::sort {

// notWritten: the disk refused the new list (no room, or no permission to write the list or its
// folder); the list is as it was.
enum class SortOutcome { completed, aborted, notWritten };

// What a run did, for the benchmark and the tests.
struct SortStats {
  long long comparisons = 0;
  long long exchanges = 0;
  int removed = 0;  // deleted entries dropped from the end
};

// The keyboard is checked for Esc at the first comparison and then after every this many.
inline constexpr int kKeyCheckEvery = 4096;

// What a run tells the screen, in this order; the engine itself draws nothing.
struct SortProgress {
  // Before anything is read: the number of entries.
  std::function<void(int entries)> starting;
  // At the first comparison and then after every kKeyCheckEvery: the file records being
  // compared. True stops the sort.
  std::function<bool(int j, int k)> stopAsked;
  // Stopped: before the exchanges made so far are written back.
  std::function<void()> stopped;
  // The passes are over; `entriesLeft` is false when every entry was deleted.
  std::function<void(bool entriesLeft)> passesDone;
  // The new list written (or no entries to sort).
  std::function<void(int sorted, int removed, int remaining)> finished;
  // The disk refused the new list for want of room or of permission: the list is as it was.
  std::function<void(platform::Condition why)> notWritten;
};

// Sorts the open file by `order`; `capitalsOption` is 'Y' or 'N'. A stop leaves the file with
// the exchanges made so far, marked unsorted.
SortOutcome runSort(shell::Program& p, SortOrder order, char capitalsOption,
                    const SortProgress& progress, SortStats* stats = nullptr);

namespace location {
inline constexpr int sortRead = 500;
inline constexpr int sortWrite = 501;
}  // namespace location

}  // namespace pelidor::sort
