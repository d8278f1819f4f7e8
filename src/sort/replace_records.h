// SPDX-License-Identifier: GPL-3.0-or-later
// Rewrites the records of an open data file in one step (platform/replace_file.h): the new
// version is written beside the old one, flushed to the disk and renamed over it, so that at
// every moment the disk holds either the whole old list or the whole new one.
#pragma once

#include <functional>
#include <span>

#include "datafile/list_file.h"
#include "platform/condition.h"

namespace pelidor::sort {

// Fills `out` with `count` records of the new version, from record `first` on.
using RecordSource = std::function<void(int first, int count, unsigned char* out)>;

// Replaces records 1 to `recordCount` of `file` by those `source` gives, written from `buffer`
// (a whole number of records) a buffer at a time; whatever the file holds beyond them is kept
// as it is. Afterwards `file` is open on the new version. On a failure the old version stays
// in place, untouched.
platform::Condition replaceRecords(datafile::ListFile& file, int recordCount,
                                   const RecordSource& source, std::span<unsigned char> buffer);

}  // namespace pelidor::sort
