// SPDX-License-Identifier: GPL-3.0-or-later
// The one layer of file-changing calls, each passing the gate a test program may set.
#include "platform/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace pelidor::platform::fileops {
namespace {

// Sends the file-changing system calls through guarded(), which first asks one shared gate for an
// error number. The wrappers keep the system's convention of a negative result with errno set, so
// callers handle a gate failure like a real one. writeFully() is built on them, so each chunk it
// writes passes the gate again.
Gate gate = nullptr;

// Runs a changing call unless the gate fails it first.
template <typename Call>
auto guarded(Call call) -> decltype(call()) {
  if (gate) {
    // A nonzero answer skips the system call: a gate returning ENOSPC gives -1 with errno set to
    // ENOSPC.
    if (int err = gate()) {
      errno = err;
      return -1;
    }
  }
  return call();
}

}  // namespace

int openCreate(const char* path, int flags, mode_t mode) {
  return guarded([&] { return ::open(path, flags | O_CREAT | O_CLOEXEC, mode); });
}

ssize_t pwrite(int fd, const void* data, std::size_t size, off_t offset) {
  return guarded([&] { return ::pwrite(fd, data, size, offset); });
}

ssize_t write(int fd, const void* data, std::size_t size) {
  return guarded([&] { return ::write(fd, data, size); });
}

int fsync(int fd) {
  return guarded([&] { return ::fsync(fd); });
}

int ftruncate(int fd, off_t length) {
  return guarded([&] { return ::ftruncate(fd, length); });
}

int fchmod(int fd, mode_t mode) {
  return guarded([&] { return ::fchmod(fd, mode); });
}

int fchown(int fd, uid_t owner, gid_t group) {
  return guarded([&] { return ::fchown(fd, owner, group); });
}

int rename(const char* from, const char* to) {
  return guarded([&] { return ::rename(from, to); });
}

int renameNoReplace(const char* from, const char* to) {
  return guarded([&] {
    int done = ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
    // The fallback stays inside the same guarded call, so one rename passes the gate once. EEXIST
    // is not retried and reaches the caller.
    if (done != 0 && (errno == EINVAL || errno == ENOSYS)) done = ::rename(from, to);
    return done;
  });
}

int unlink(const char* path) {
  return guarded([&] { return ::unlink(path); });
}

int syncDirectoryOf(const char* path) {
  std::string dir = path;
  auto slash = dir.rfind('/');
  // "x" gives ".", "/x" gives "/" and "a/b/x" gives "a/b".
  dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : dir.substr(0, slash));
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  // This is the gated fsync() above, not the system's, so a gate can fail the directory flush too.
  int rc = fsync(fd);
  // close() may change errno, so the flush's error is kept across it.
  int saved = errno;
  ::close(fd);
  errno = saved;
  return rc;
}

void setGate(Gate newGate) {
  gate = newGate;
}

}  // namespace pelidor::platform::fileops

namespace pelidor::platform {

int writeFully(int fd, const void* data, std::size_t size, std::uint64_t offset) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t done = 0; done < size;) {
    // With offset 4096 and 100 bytes done, the next pwrite starts at 4196; plain write() relies on
    // the file position having moved on.
    ssize_t n = offset == kAtFilePosition ? fileops::write(fd, bytes + done, size - done)
                                          : fileops::pwrite(fd, bytes + done, size - done,
                                                            static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace pelidor::platform
