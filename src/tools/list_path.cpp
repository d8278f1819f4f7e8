// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a data file by its path, reading its records a block at a time, and the output of an
// export.
#include "tools/list_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "datafile/file_name_dialog.h"
#include "datafile/list_lock.h"
#include "datafile/output_target.h"
#include "platform/file_ops.h"
#include "platform/replace_file.h"
#include "record/layout.h"
#include "shell/text.h"

namespace pelidor::tools {
namespace fs = std::filesystem;
namespace {

constexpr int kBlockRecords = 512;  // 64 KiB

std::string errorText(int err) {
  return std::strerror(err);
}

// Why a file of this kind is not a list.
std::string notAFile(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a pipe (FIFO), not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  return "it is not a regular file";
}

// Reads `size` bytes at `offset`, going on after short reads. Returns the bytes read (fewer
// only at the end of the file), or -1 with errno set.
ssize_t readFully(int fd, void* data, std::size_t size, std::uint64_t offset) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(fd, static_cast<char*>(data) + done, size - done,
                        static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

// The size and the header of the list open in `list`; only a regular file is a list.
std::string readHead(PathList& list) {
  list.header = record::Record{};
  struct stat st {};
  if (::fstat(list.file.fd(), &st) != 0) return errorText(errno);
  if (!S_ISREG(st.st_mode)) {
    list.notRegular = true;
    return notAFile(st.st_mode);
  }
  list.permissions = st.st_mode & 07777;
  // Reads from a regular file never wait; the flag only matters for what was refused above.
  ::fcntl(list.file.fd(), F_SETFL, ::fcntl(list.file.fd(), F_GETFL) & ~O_NONBLOCK);
  list.size = static_cast<std::uint64_t>(st.st_size);

  const std::uint64_t recordSize = record::kRecordSize;
  list.presentRecords = record::recordsPresent(list.size);
  std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(list.size, recordSize));
  ssize_t got = readFully(list.file.fd(), list.header.data(), want, 0);
  if (got < 0) return errorText(errno);
  if (static_cast<std::size_t>(got) < want) return "it ended while its header was read";
  list.storedLastRecord = record::getLastRecord(list.header);
  record::StoredCount count = record::readStoredCount(list.storedLastRecord, list.presentRecords);
  list.damagedCount = count.damaged;
  // A count past the end stays as stored, for each tool to say what is missing; one below 1
  // with entries present counts them.
  list.lastRecord = std::max(list.storedLastRecord, count.lastRecord);
  return {};
}

}  // namespace

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

fs::path backupPath(const fs::path& list) {
  std::string extension = list.extension().string();
  bool lower =
      std::any_of(extension.begin(), extension.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  fs::path backup = list;
  backup.replace_extension(lower ? ".bak" : ".BAK");
  return backup;
}

std::string shownName(std::string_view name) {
  return shell::shownSafely(name, 100);
}

std::string openPathList(const fs::path& path, PathList& list, ListAccess access) {
  list = PathList{};
  list.path = path;
  // Without O_NONBLOCK, opening a pipe would wait for a writer.
  int flags = (access == ListAccess::write ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  list.file = Descriptor(::open(path.c_str(), flags));
  if (list.file.fd() < 0) {
    int err = errno;
    struct stat st {};
    if (err == ENOENT && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      return "it is a symbolic link to a file that does not exist";
    }
    if (err == EISDIR) return "it is a folder";
    list.missing = err == ENOENT;
    return errorText(err);
  }
  return readHead(list);
}

std::string readPathList(const fs::path& path, PathList& list) {
  return openPathList(path, list, ListAccess::read);
}

std::string openHeldList(const fs::path& path, PathList& list, ListAccess access,
                         datafile::ListLock& lock) {
  std::string error;
  bool opened = datafile::openAndLock(path, lock, [&] {
    error = openPathList(path, list, access);
    return error.empty() ? list.file.fd() : -1;
  });
  if (!opened) return error;
  if (lock.inUse()) return {};
  return readHead(list);  // as it is under the lock
}

bool isDataFileHeader(const record::Record& header) {
  return datafile::isDataFileHeader(header, true);
}

bool isDataFileList(const PathList& list) {
  return datafile::isDataFile(list.header, list.size, true);
}

std::string readRecord(const PathList& list, int n, record::Record& out) {
  out = record::Record{};
  if (n < 2 || n > list.presentRecords) return {};
  auto inBlock = [&] {
    return n >= list.blockFirst && n < list.blockFirst + static_cast<int>(list.block.size());
  };
  if (!inBlock()) {
    const std::uint64_t recordSize = record::kRecordSize;
    int count = std::min(kBlockRecords, list.presentRecords - n + 1);
    std::uint64_t offset = static_cast<std::uint64_t>(n - 1) * recordSize;
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(
        static_cast<std::uint64_t>(count) * recordSize, list.size - offset));
    list.block.assign(static_cast<std::size_t>(count), record::Record{});
    list.blockFirst = n;
    ssize_t got = readFully(list.file.fd(), list.block.data(), want, offset);
    if (got < 0 || static_cast<std::size_t>(got) < want) {
      int err = got < 0 ? errno : 0;
      list.block.clear();
      return err != 0 ? errorText(err) : "it ended before the size it has on the disk";
    }
  }
  out = list.block[static_cast<std::size_t>(n - list.blockFirst)];
  return {};
}

std::string readBytes(const PathList& list, std::uint64_t offset, std::size_t size,
                      std::string& out) {
  out.assign(size, '\0');
  ssize_t got = readFully(list.file.fd(), out.data(), size, offset);
  if (got < 0) return errorText(errno);
  if (static_cast<std::size_t>(got) < size) return "it ended before the size it has on the disk";
  return {};
}

std::string Output::open(const std::string& path) {
  path_ = path;
  if (path == "-") {
    fd_ = 1;
    return {};
  }
  // Through a symbolic link the file it names is replaced, and the link stays.
  std::error_code ec;
  fs::path target = fs::exists(path, ec) ? fs::canonical(path, ec) : fs::path(path);
  if (ec) target = path;
  struct stat st {};
  bool exists = ::stat(target.c_str(), &st) == 0;
  std::string name = shownName(path);
  if (exists && S_ISDIR(st.st_mode)) return "cannot write " + name + ": it is a folder";
  if (exists && !S_ISREG(st.st_mode)) {
    // A pipe or a device (`-o >(gzip > x.gz)`) takes the text directly.
    direct_ = Descriptor(platform::fileops::openCreate(target.c_str(), O_WRONLY | O_TRUNC, 0666));
    if (direct_.fd() < 0) return "cannot write " + name + ": " + errorText(errno);
    fd_ = direct_.fd();
    return {};
  }
  // A list, or a file a program holds locked, is never written over by an export.
  if (std::string why = datafile::listAtOutput(target); !why.empty()) {
    return "cannot write " + name + ": " + why + "; it is left as it was";
  }
  // A file the user may not write stays as it is, although its folder would take the new one.
  if (exists && ::access(target.c_str(), W_OK) != 0) {
    return "cannot write " + name + ": " + errorText(errno);
  }
  mode_t mode = exists ? (st.st_mode & 07777) : 0666;
  if (int err = platform::beginReplacement(target, mode, replacement_)) {
    return "cannot write " + name + ": " + errorText(err);
  }
  replacing_ = true;
  fd_ = replacement_.work.fd();
  offset_ = 0;
  return {};
}

void Output::put(std::string_view text) {
  if (!error_.empty()) return;  // the run has failed: nothing more is kept
  buffer_ += text;
  if (buffer_.size() >= 65536) error_ = flush();
}

std::string Output::flush() {
  std::uint64_t at = replacing_ ? offset_ : platform::kAtFilePosition;
  int err = platform::writeFully(fd_, buffer_.data(), buffer_.size(), at);
  offset_ += buffer_.size();
  buffer_.clear();
  return err != 0 ? errorText(err) : std::string{};
}

void Output::abandon() {
  if (replacing_) platform::abandonReplacement(replacement_);
  replacing_ = false;
  buffer_.clear();
}

std::string Output::finish() {
  if (error_.empty()) error_ = flush();
  std::string where = path_ == "-" ? std::string("the standard output") : shownName(path_);
  if (!error_.empty()) {
    if (replacing_) platform::abandonReplacement(replacement_);
    return "cannot write " + where + ": " + error_;
  }
  if (replacing_) {
    if (platform::ReplaceFailure failed = platform::commitReplacement(replacement_)) {
      return "cannot write " + where + ": " + errorText(failed.error);
    }
  }
  return {};
}

}  // namespace pelidor::tools
