// The lock file beside a data file and the flock on it.
#include "datafile/list_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/cp437.h"
#include "platform/file_ops.h"
#include "shell/text.h"

namespace pelidor::datafile {
namespace {

namespace fs = std::filesystem;
using platform::Condition;
namespace condition = platform::condition;

// ".NAME.PLD.lock" in the drive's folder. The name is always the upper-case one, whatever the
// case of the list on the disk, so every program finds the same lock file for a list, also for
// one that does not exist yet.
Condition lockPath(const platform::Drives& drives, std::string_view fullName, fs::path& path) {
  platform::DataFileName name;
  if (!platform::parseDataFileName(fullName, name)) return {condition::badFileName, EINVAL};
  fs::path folder;
  if (Condition c = platform::driveFolder(drives, name.drive, folder)) return c;
  std::string file = shell::upcase(name.file);
  path = folder / ("." + platform::cp437ToUtf8(file) + ".lock");
  return {};
}

// Opens the lock file for reading, which is all an flock needs, making it when it is missing.
// Only a regular file is taken; opening without waiting keeps anything else at the name from
// holding the program up.
int openLockFile(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return -1;
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = platform::fileops::openCreate(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY, 0666);
  }
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

}  // namespace

ListLock::ListLock(ListLock&& other) noexcept : fd_(other.fd_), inUse_(other.inUse_) {
  other.fd_ = -1;
}

ListLock& ListLock::operator=(ListLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    inUse_ = other.inUse_;
    other.fd_ = -1;
  }
  return *this;
}

ListLock::~ListLock() {
  release();
}

void ListLock::release() {
  // Closing the only descriptor of the lock file gives the lock up.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  inUse_ = false;
}

bool ListLock::holds(const platform::Drives& drives, std::string_view fullName) const {
  fs::path path;
  struct stat mine {
  }, theirs{};
  return fd_ >= 0 && !lockPath(drives, fullName, path) && ::fstat(fd_, &mine) == 0 &&
         ::stat(path.c_str(), &theirs) == 0 && mine.st_dev == theirs.st_dev &&
         mine.st_ino == theirs.st_ino;
}

Condition lockList(const platform::Drives& drives, std::string_view fullName, ListLock& lock) {
  lock.release();
  fs::path path;
  if (Condition c = lockPath(drives, fullName, path)) return c;
  int fd = openLockFile(path);
  if (fd < 0) {
    Condition c = platform::conditionFromErrno(errno, true, path.parent_path());
    // No lock file to be had on this disk: the list is used unlocked.
    if (c.number == condition::writeProtected || c.number == condition::directoryFull ||
        c.number == condition::diskFull) {
      return {};
    }
    return c;
  }
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
    if (errno == EINTR) continue;
    int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) lock.inUse_ = true;
    // Otherwise the file system keeps no locks (ENOLCK): the list is used unlocked.
    return {};
  }
  lock.fd_ = fd;
  return {};
}

}  // namespace pelidor::datafile
