// SPDX-License-Identifier: GPL-3.0-or-later
// The one door for replacing a list: its work file, its lock and what the list keeps.
#include "datafile/list_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_ops.h"

namespace pelidor::datafile {

namespace fs = std::filesystem;

void ListReplacement::lockNewVersion(int fd, ListLock& lock) {
  lock.lockNewFile(fd);
}

ListReplacement::~ListReplacement() {
  abandon();
}

int ListReplacement::begin(const fs::path& path, mode_t newMode) {
  abandon();
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  fs::path target = path;
  if (exists) {
    // Through a symbolic link the file it leads to is replaced, and the link stays.
    std::error_code ec;
    fs::path real = fs::canonical(path, ec);
    if (!ec) target = real;
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  }
  const mode_t mode = exists ? (old.st_mode & 07777) : newMode;
  if (int err = platform::beginReplacement(target, mode, next_)) return err;
  if (!exists) return 0;

  const int work = next_.work.fd();
  struct stat made {};
  bool overTheList = old.st_nlink > 1;  // a second file would part the names
  if (!overTheList && ::fstat(work, &made) == 0 &&
      (made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
      platform::fileops::fchown(work, old.st_uid, old.st_gid) != 0) {
    overTheList = true;  // a second file would belong to someone else
  }
  if (!overTheList) {
    // The mode exactly, whatever the process's umask (and after the owner, which clears the
    // set-ID bits).
    if (::fstat(work, &made) == 0 && (made.st_mode & 07777) != mode &&
        platform::fileops::fchmod(work, mode) != 0) {
      int err = errno;
      abandon();
      return err;
    }
    return 0;
  }
  int fd = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  struct stat opened {};
  if (fd < 0 || ::fstat(fd, &opened) != 0 || opened.st_dev != old.st_dev ||
      opened.st_ino != old.st_ino) {
    int err = fd < 0 ? errno : EAGAIN;  // replaced meanwhile
    if (fd >= 0) ::close(fd);
    abandon();
    return err;
  }
  inPlaceFd_ = fd;
  return 0;
}

platform::ReplaceFailure ListReplacement::commit(ListLock& lock, platform::CommitTo to) {
  if (inPlace()) {
    // The list stays the same file, so the lock on it holds on.
    platform::ReplaceFailure failed = to == platform::CommitTo::newNameOnly
                                          ? platform::ReplaceFailure{EEXIST, true}
                                          : platform::commitInPlace(next_, inPlaceFd_);
    abandon();
    return failed;
  }
  // The new version is locked before it takes the name, so the list is never free meanwhile;
  // the old version's lock goes once the new one is in place.
  ListLock newLock;
  if (next_.work.isOpen()) lockNewVersion(next_.work.fd(), newLock);
  if (platform::ReplaceFailure failed = platform::commitReplacement(next_, to)) return failed;
  if (newLock.held()) lock = std::move(newLock);
  return {};
}

void ListReplacement::abandon() {
  platform::abandonReplacement(next_);
  if (inPlaceFd_ >= 0) ::close(inPlaceFd_);
  inPlaceFd_ = -1;
}

}  // namespace pelidor::datafile
