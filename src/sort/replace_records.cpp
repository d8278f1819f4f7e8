// Writing a new version of a data file beside the old one and renaming it into place.
#include "sort/replace_records.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/replace_file.h"

namespace pelidor::sort {
namespace {

namespace fs = std::filesystem;
using platform::Condition;

// Copies what the old file holds beyond its first `from` bytes, through `chunk`.
Condition copyTail(const platform::DiskFile& old, const platform::DiskFile& out, std::uint64_t from,
                   std::span<unsigned char> chunk) {
  std::uint64_t size = 0;
  if (Condition c = platform::fileSize(old, size)) return c;
  for (std::uint64_t at = from; at < size;) {
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size - at));
    if (Condition c = platform::readAt(old, at, std::span(chunk.data(), n))) return c;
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
  fs::path path = old.path();
  fs::path folder = path.parent_path();
  struct stat st {};
  mode_t mode = 0666;
  if (::fstat(old.fd(), &st) == 0) mode = st.st_mode & 07777;

  platform::Replacement next;
  if (int err = platform::beginReplacement(path, mode, next)) {
    return platform::conditionFromErrno(err, true, folder);
  }
  const int chunkRecords = static_cast<int>(buffer.size() / record::kRecordSize);
  for (int first = 1; first <= recordCount; first += chunkRecords) {
    int count = std::min(chunkRecords, recordCount - first + 1);
    source(first, count, buffer.data());
    std::span<const unsigned char> records(buffer.data(),
                                           static_cast<std::size_t>(count) * record::kRecordSize);
    if (Condition c = platform::writeAt(
            next.work, static_cast<std::uint64_t>(first - 1) * record::kRecordSize, records)) {
      return c;
    }
  }
  std::uint64_t written = static_cast<std::uint64_t>(recordCount) * record::kRecordSize;
  if (Condition c = copyTail(old, next.work, written, buffer)) return c;
  // The new version is locked before it takes the name, so the list is never free meanwhile;
  // the old version's lock goes once the new one is in place.
  datafile::ListLock newLock;
  if (file.lock.held()) datafile::lockNewVersion(next.work.fd(), newLock);
  if (platform::ReplaceFailure failed = platform::commitReplacement(next)) {
    return platform::conditionFromErrno(failed.error, false, folder);
  }
  if (newLock.held()) file.lock = std::move(newLock);
  return platform::openRandomPath(path, file.file);
}

}  // namespace pelidor::sort
