// SPDX-License-Identifier: GPL-3.0-or-later
// The open-file lock on a data file, and the clearing of the lock files of earlier versions.
#include "datafile/list_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/file_ops.h"
#include "platform/replace_file.h"

namespace pelidor::datafile {
namespace {

namespace fs = std::filesystem;
using platform::Condition;

enum class Taken { yes, busy, noLocks };

// The lock of the whole file on `fd`, without waiting.
Taken lockDescriptor(int fd, bool exclusive) {
  struct flock range {};
  range.l_type = exclusive ? F_WRLCK : F_RDLCK;
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = 0;  // to the end, however far the file grows
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLK, &range) == 0) return Taken::yes;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EACCES) return Taken::busy;
    // ENOLCK, EINVAL, EOPNOTSUPP: a file system that keeps no such locks.
    return Taken::noLocks;
  }
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The hidden lock file an earlier version kept beside the list named `name`: ".NAME.PLD.lock",
// the name in upper case.
fs::path formerLockPath(const fs::path& name) {
  std::string file = name.filename().string();
  for (char& c : file) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name.parent_path() / ("." + file + ".lock");
}

// Removes the lock file of an earlier version beside the list, unless a program of that
// version holds it (returns false then). Only a regular file is touched: anything else at the
// name is not of this program's making.
bool clearFormerLockFile(const fs::path& name) {
  fs::path path = formerLockPath(name);
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return true;
  struct stat opened {
  }, named{};
  bool ours = true;
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)) {
    int rc = 0;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0 && errno == EWOULDBLOCK) {
      ours = false;
    } else if (::lstat(path.c_str(), &named) == 0 && sameFile(opened, named)) {
      platform::fileops::unlink(path.c_str());
    }
  }
  ::close(fd);
  return ours;
}

bool writable(int fd) {
  int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

}  // namespace

ListLock::ListLock(ListLock&& other) noexcept : fd_(other.fd_), inUse_(other.inUse_) {
  other.fd_ = -1;
  other.inUse_ = false;
}

ListLock& ListLock::operator=(ListLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    inUse_ = other.inUse_;
    other.fd_ = -1;
    other.inUse_ = false;
  }
  return *this;
}

ListLock::~ListLock() {
  release();
}

void ListLock::release() {
  // The lock goes with the last descriptor of its open file; the list's own is closed by its
  // owner.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  inUse_ = false;
}

bool ListLock::holds(const platform::Drives& drives, std::string_view fullName) const {
  fs::path path;
  bool exists = false;
  struct stat mine {
  }, theirs{};
  return fd_ >= 0 && !platform::resolveDataFile(drives, fullName, path, exists) && exists &&
         ::fstat(fd_, &mine) == 0 && ::stat(path.c_str(), &theirs) == 0 && sameFile(mine, theirs);
}

LockTry lockOpenList(int fd, const fs::path& name, ListLock& lock) {
  lock.release();
  int mine = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (mine < 0) return LockTry::unlocked;
  Taken taken = lockDescriptor(mine, writable(mine));
  if (taken != Taken::yes) {
    ::close(mine);
    if (taken == Taken::noLocks) return LockTry::unlocked;
    lock.inUse_ = true;
    return LockTry::inUse;
  }
  // Another program may have put a new version in place between the open and the lock: then
  // the lock is on a file that no longer has the name.
  struct stat opened {
  }, named{};
  if (::fstat(mine, &opened) != 0 || ::stat(name.c_str(), &named) != 0 ||
      !sameFile(opened, named)) {
    ::close(mine);
    return LockTry::moved;
  }
  if (!clearFormerLockFile(name)) {
    ::close(mine);
    lock.inUse_ = true;
    return LockTry::inUse;
  }
  if (writable(mine)) {
    std::error_code ec;
    fs::path real = fs::canonical(name, ec);
    platform::replayJournal(ec ? name : real, mine);
  }
  lock.fd_ = mine;
  return LockTry::held;
}

void ListLock::lockNewFile(int fd) {
  int mine = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (mine < 0) return;
  if (lockDescriptor(mine, true) != Taken::yes) {
    ::close(mine);
    return;
  }
  release();
  fd_ = mine;
}

bool heldByAnyProgram(int fd) {
  struct flock range {};
  range.l_type = F_WRLCK;  // meets any lock, shared or exclusive
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = 0;
  if (::fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK) return true;
  // The lock file of an earlier version is taken with flock, and so may other programs' be.
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0) return errno == EWOULDBLOCK;
  ::flock(fd, LOCK_UN);
  return false;
}

bool openAndLock(const fs::path& path, ListLock& lock, const std::function<int()>& open) {
  lock.release();
  for (int moves = 0; moves < kMostLockMoves; ++moves) {
    int fd = open();
    if (fd < 0) return false;
    if (lockOpenList(fd, path, lock) != LockTry::moved) return true;
  }
  lock.inUse_ = true;
  return true;
}

Condition openLockedList(const platform::Drives& drives, std::string_view fullName,
                         platform::DiskFile& file, ListLock& lock, bool create) {
  lock.release();
  fs::path path;
  bool exists = false;
  if (Condition c = platform::resolveDataFile(drives, fullName, path, exists)) return c;
  Condition opened;
  openAndLock(path, lock, [&] {
    file.close();
    opened = platform::openRandomPath(path, file, create);
    return opened ? -1 : file.fd();
  });
  return opened;
}

Condition lockList(const platform::Drives& drives, std::string_view fullName, ListLock& lock) {
  platform::DiskFile file;
  Condition c = openLockedList(drives, fullName, file, lock, false);
  if (c.number == platform::condition::fileNotFound) return {};
  return c;
}

}  // namespace pelidor::datafile
