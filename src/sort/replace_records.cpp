// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a new version of a data file beside the old one and renaming it into place.
#include "sort/replace_records.h"

#include <algorithm>
#include <cerrno>

#include "datafile/list_replacement.h"

namespace pelidor::sort {
namespace {

namespace fs = std::filesystem;
using platform::Condition;

// Copies what the old file holds beyond its first `from` bytes, through `chunk`.
Condition copyTail(const platform::DiskFile& old, const platform::DiskFile& out, std::uint64_t from,
                   std::span<unsigned char> chunk) {
  std::uint64_t size = 0;
  if (Condition c = platform::fileSize(old, size)) return c;
  // When the file ends at or before `from`, the loop does not run and nothing is copied. `chunk`
  // must not be empty, or `at` would never advance.
  for (std::uint64_t at = from; at < size;) {
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size - at));
    if (Condition c = platform::readAt(old, at, std::span(chunk.data(), n))) return c;
    // Written at the offset it was read from, so the tail keeps its place in the file.
    if (Condition c = platform::writeAt(out, at, std::span(chunk.data(), n))) return c;
    at += n;
  }
  return {};
}

}  // namespace

Condition replaceRecords(datafile::ListFile& file, int recordCount, const RecordSource& source,
                         std::span<unsigned char> buffer) {
  const platform::DiskFile& old = file.file;
  if (old.readOnly()) return {platform::condition::writeProtected, EROFS};
  // A copy of the path, because the last step opens the new version into the same object that
  // `old` refers to.
  fs::path path = old.path();
  fs::path folder = path.parent_path();

  datafile::ListReplacement next;
  if (int err = next.begin(path)) return platform::conditionFromErrno(err, true, folder);
  // The buffer must hold at least one record; with 0 here the loop below would never advance.
  const int chunkRecords = static_cast<int>(buffer.size() / record::kRecordSize);
  // With room for 2,048 records, 5,000 are written as 2,048, 2,048 and 904, starting at records 1,
  // 2,049 and 4,097.
  for (int first = 1; first <= recordCount; first += chunkRecords) {
    int count = std::min(chunkRecords, recordCount - first + 1);
    source(first, count, buffer.data());
    std::span<const unsigned char> records(buffer.data(),
                                           static_cast<std::size_t>(count) * record::kRecordSize);
    if (Condition c = platform::writeAt(
            next.work(), static_cast<std::uint64_t>(first - 1) * record::kRecordSize, records)) {
      return c;
    }
  }
  std::uint64_t written = static_cast<std::uint64_t>(recordCount) * record::kRecordSize;
  // The buffer is free again by now, so it serves for the tail too. This must come before the
  // commit, while `old` still supplies the bytes.
  if (Condition c = copyTail(old, next.work(), written, buffer)) return c;
  if (platform::ReplaceFailure failed = next.commit(file.lock)) {
    return platform::conditionFromErrno(failed.error, false, folder);
  }
  // The descriptor held so far belongs to the old version even after the rename, so the path is
  // opened again.
  return platform::openRandomPath(path, file.file);
}

}  // namespace pelidor::sort
