// SPDX-License-Identifier: GPL-3.0-or-later
// Write-protects a real folder or file for a test, the way a write-protected disk refuses
// changes: the immutable attribute where the file system and the user allow it (it binds even
// the superuser), otherwise the write permission bits taken away. A test checks active() and
// skips when neither works here.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace pelidor::testing {

class WriteProtect {
 public:
  explicit WriteProtect(std::filesystem::path path) : path_(std::move(path)) {
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) return;
    mode_ = st.st_mode & 07777;
    isFolder_ = S_ISDIR(st.st_mode);
    if (setImmutable(true)) {
      immutable_ = true;
    } else {
      chmodded_ = ::chmod(path_.c_str(), mode_ & ~static_cast<mode_t>(0222)) == 0;
    }
    active_ = refusesChanges();
    if (!active_) restore();
  }
  ~WriteProtect() { restore(); }
  WriteProtect(const WriteProtect&) = delete;
  WriteProtect& operator=(const WriteProtect&) = delete;

  bool active() const { return active_; }
  // Gives the protection up early, as removing the write-protect tape does.
  void restore() {
    if (immutable_) setImmutable(false);
    immutable_ = false;
    if (chmodded_) ::chmod(path_.c_str(), mode_);
    chmodded_ = false;
  }

 private:
  bool setImmutable(bool on) {
    int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
  }

  // Probes the protection: no new file in a folder, no opening a file for writing.
  bool refusesChanges() const {
    if (isFolder_) {
      std::filesystem::path probe = path_ / ".write-probe";
      int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd < 0) return true;
      ::close(fd);
      ::unlink(probe.c_str());
      return false;
    }
    int fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return true;
    ::close(fd);
    return false;
  }

  std::filesystem::path path_;
  mode_t mode_ = 0;
  bool isFolder_ = false;
  bool immutable_ = false;
  bool chmodded_ = false;
  bool active_ = false;
};

}  // namespace pelidor::testing
