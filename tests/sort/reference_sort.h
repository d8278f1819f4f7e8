// SPDX-License-Identifier: GPL-3.0-or-later
// The sort as it runs on the file itself, kept as the reference for the in-memory engine:
// every comparison reads both entries from the disk, every exchange writes both back, the
// deleted entries at the end are removed by reading the file backwards, and the header is
// read, changed and written back. No screen, no keyboard: `abortAt` stops it the way Esc
// does, just before that comparison (counted from 0).
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "datafile/list_file.h"
#include "shell/texts.h"
#include "sort/sort_keys.h"

namespace pelidor::sort::reference {

struct Fetched {
  record::Record image;
  std::string key;
};

inline void mustSucceed(platform::Condition c) {
  if (c) throw std::runtime_error("reference sort: file failure " + std::to_string(c.number));
}

// Returns false when it stopped at `abortAt`.
inline bool sortOnDisk(const std::filesystem::path& path, SortOrder order, char capitals,
                       const std::string& today, long long abortAt = -1) {
  using namespace datafile;
  ListFile f;
  mustSucceed(platform::openRandomPath(path, f.file));
  mustSucceed(tryReadRecord(f, 1));
  int last = record::getLastRecord(f.buffer);
  if (last < 1) last = 1;
  if (last < 2) return true;

  auto fetch = [&](int n) {
    mustSucceed(tryReadRecord(f, n));
    Fetched out{f.buffer,
                comparedSortKey(normaliseSortKey(buildSortKey(f.buffer, order), order, capitals),
                                order, capitals)};
    if (record::isDeletedForSort(out.image)) out.image.fill(record::kDeletedByte);
    return out;
  };
  auto write = [&](int n, const record::Record& r) {
    f.buffer = r;
    mustSucceed(tryWriteRecord(f, n));
  };

  long long comparisons = 0;
  for (int gap = last / 2; gap > 0; gap /= 2) {
    for (int i = 2; i <= last - gap; ++i) {
      int j = i;
      for (;;) {
        int k = j + gap;
        Fetched a = fetch(j);
        Fetched b = fetch(k);
        if (comparisons++ == abortAt) {
          mustSucceed(tryReadRecord(f, 1));
          putLeft(f.buffer, record::header::sortState, record::unsortedState());
          putLeft(f.buffer, record::header::programTag, shell::programTitle);
          mustSucceed(tryWriteRecord(f, 1));
          return false;
        }
        if (a.key > b.key) {
          write(j, b.image);
          write(k, a.image);
          j -= gap;
          if (j >= 2) continue;
        }
        break;
      }
    }
  }

  int removed = 0;
  for (int r = last; r >= 2; --r) {
    mustSucceed(tryReadRecord(f, r));
    if (!record::isDeletedForSort(f.buffer)) break;
    ++removed;
    --last;
  }
  mustSucceed(tryReadRecord(f, 1));
  record::putLastRecord(f.buffer, last);
  putLeft(f.buffer, record::header::sortState, sortStateText(order));
  putLeft(f.buffer, record::header::programTag, shell::programTitle);
  if (removed > 0) putLeft(f.buffer, record::header::lastUpdate, today);
  mustSucceed(tryWriteRecord(f, 1));
  return true;
}

}  // namespace pelidor::sort::reference
