// Reading a data file by its path, and replacing a file in one step.
#include "tools/list_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "datafile/file_name_dialog.h"
#include "datafile/list_lock.h"
#include "platform/file_ops.h"
#include "platform/replace_file.h"

namespace pelidor::tools {
namespace fs = std::filesystem;
namespace {

std::string errorText(int err) {
  return std::strerror(err);
}

// Closes a descriptor on every way out.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::string readPathList(const fs::path& path, PathList& list) {
  list = PathList{};
  list.path = path;
  Descriptor file;
  file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file.fd < 0) return errorText(errno);
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) return errorText(errno);
  if (S_ISDIR(st.st_mode)) return "it is a folder";
  list.size = static_cast<std::uint64_t>(st.st_size);

  // Never more than the records a data file can use, whatever the size of the file.
  std::string bytes;
  const std::size_t most = static_cast<std::size_t>(kMostRecords) * datafile::kRecordSize;
  char chunk[65536];
  while (bytes.size() < most) {
    std::size_t want = std::min(sizeof chunk, most - bytes.size());
    ssize_t n = ::read(file.fd, chunk, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errorText(errno);
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  std::size_t count = (bytes.size() + datafile::kRecordSize - 1) / datafile::kRecordSize;
  bytes.resize(count * datafile::kRecordSize, '\0');
  auto recordFrom = [&](std::size_t index) {
    datafile::Record record{};
    std::memcpy(record.data(), bytes.data() + index * datafile::kRecordSize, record.size());
    return record;
  };
  if (count > 0) list.header = recordFrom(0);
  for (std::size_t i = 1; i < count; ++i) list.records.push_back(recordFrom(i));
  list.storedLastRecord = datafile::getLastRecord(list.header);
  list.lastRecord = list.storedLastRecord < 1 ? 1 : list.storedLastRecord;
  return {};
}

bool isDataFileHeader(const datafile::Record& header) {
  return datafile::isDataFileHeader(header, true);
}

bool isDataFileList(const PathList& list) {
  return list.size >= datafile::kRecordSize && isDataFileHeader(list.header);
}

datafile::Record recordAt(const PathList& list, int n) {
  auto index = static_cast<std::size_t>(n - 2);
  if (n < 2 || index >= list.records.size()) return datafile::Record{};
  return list.records[index];
}

std::string writeAll(int fd, std::string_view bytes) {
  if (int err = platform::writeFully(fd, bytes.data(), bytes.size())) return errorText(err);
  return {};
}

std::string replaceFile(const fs::path& path, std::string_view bytes) {
  namespace fileops = platform::fileops;
  // Through a symbolic link the file it names is replaced, and the link stays.
  std::error_code ec;
  fs::path target = fs::exists(path, ec) ? fs::canonical(path, ec) : path;
  if (ec) target = path;

  struct stat st {};
  bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return "cannot write " + path.string() + ": it is a folder";
  if (exists && !S_ISREG(st.st_mode)) {
    Descriptor device;
    device.fd = fileops::openCreate(target.c_str(), O_WRONLY | O_TRUNC, 0666);
    if (device.fd < 0) return "cannot write " + path.string() + ": " + errorText(errno);
    if (std::string error = writeAll(device.fd, bytes); !error.empty()) {
      return "cannot write " + path.string() + ": " + error;
    }
    return {};
  }

  // A file the user may not write stays as it is, although its folder would take the new one.
  if (exists && ::access(target.c_str(), W_OK) != 0) {
    return "cannot write " + path.string() + ": " + errorText(errno);
  }

  mode_t mode = exists ? (st.st_mode & 07777) : 0666;
  platform::Replacement next;
  if (int err = platform::beginReplacement(target, mode, next)) {
    return "cannot write " + path.string() + ": " + errorText(err);
  }
  // Whatever fails, the work file goes and the old file stays as it was.
  if (int err = platform::writeFully(next.work.fd(), bytes.data(), bytes.size(), 0)) {
    return "cannot write " + path.string() + ": " + errorText(err);
  }
  // A list held by this tool stays held as its new version takes the name.
  datafile::ListLock newLock;
  datafile::lockNewVersion(next.work.fd(), newLock);
  if (platform::ReplaceFailure failed = platform::commitReplacement(next)) {
    return "cannot write " + path.string() + ": " + errorText(failed.error);
  }
  return {};
}

}  // namespace pelidor::tools
