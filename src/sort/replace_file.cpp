// Writing a new version of a data file beside the old one and renaming it into place.
#include "sort/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>

#include "platform/file_ops.h"

namespace pelidor::sort {
namespace {

namespace fs = std::filesystem;
using platform::Condition;

std::atomic<unsigned> tempCounter{0};

Condition writeAll(int fd, const unsigned char* data, std::size_t size, std::uint64_t offset,
                   const fs::path& folder) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n =
        platform::fileops::pwrite(fd, data + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return platform::conditionFromErrno(errno, false, folder);
    }
    done += static_cast<std::size_t>(n);
  }
  return {};
}

// Copies what the old file holds beyond its first `from` bytes, through `chunk`.
Condition copyTail(const platform::DiskFile& old, int fd, std::uint64_t from,
                   std::span<unsigned char> chunk, const fs::path& folder) {
  std::uint64_t size = 0;
  if (Condition c = platform::fileSize(old, size)) return c;
  if (size <= from) return {};
  for (std::uint64_t at = from; at < size;) {
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size - at));
    if (Condition c = platform::readAt(old, at, std::span(chunk.data(), n))) return c;
    if (Condition c = writeAll(fd, chunk.data(), n, at, folder)) return c;
    at += n;
  }
  return {};
}

// Removes the work files that sorts of this list left behind when they were killed before they
// could rename them into place: those whose process is gone.
void removeStaleWorkFiles(const fs::path& folder, const std::string& listName) {
  const std::string prefix = "." + listName + ".sort-";
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    platform::fileops::unlink(entry.path().c_str());
  }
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

  removeStaleWorkFiles(folder, path.filename().string());
  // A hidden name without the data-file extension, so a listing never shows it.
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = folder / ("." + path.filename().string() + ".sort-" + std::to_string(::getpid()) + "-" +
                     std::to_string(tempCounter++));
    fd = platform::fileops::openCreate(temp.c_str(), O_WRONLY | O_EXCL, mode);
    if (fd < 0 && (errno != EEXIST || attempt > 100)) {
      return platform::conditionFromErrno(errno, true, folder);
    }
  }
  auto abandon = [&](Condition c) {
    ::close(fd);
    platform::fileops::unlink(temp.c_str());
    return c;
  };
  const int chunkRecords = static_cast<int>(buffer.size() / datafile::kRecordSize);
  for (int first = 1; first <= recordCount; first += chunkRecords) {
    int count = std::min(chunkRecords, recordCount - first + 1);
    source(first, count, buffer.data());
    if (Condition c =
            writeAll(fd, buffer.data(), static_cast<std::size_t>(count) * datafile::kRecordSize,
                     static_cast<std::uint64_t>(first - 1) * datafile::kRecordSize, folder)) {
      return abandon(c);
    }
  }
  std::uint64_t written = static_cast<std::uint64_t>(recordCount) * datafile::kRecordSize;
  if (Condition c = copyTail(old, fd, written, buffer, folder)) return abandon(c);
  if (platform::fileops::fsync(fd) != 0) {
    return abandon(platform::conditionFromErrno(errno, false, folder));
  }
  if (::close(fd) != 0 && errno != EINTR) {
    int err = errno;
    platform::fileops::unlink(temp.c_str());
    return platform::conditionFromErrno(err, false, folder);
  }
  if (platform::fileops::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    platform::fileops::unlink(temp.c_str());
    return platform::conditionFromErrno(err, false, folder);
  }
  // The new version is in place; a failed flush of the folder leaves it there, only not yet
  // safe from a power loss, which is no reason to stop.
  platform::fileops::syncDirectoryOf(path.c_str());
  return platform::openRandomPath(path, file.file);
}

}  // namespace pelidor::sort
