// Work files beside a target, their rename into place, and the clean-up of killed runs' ones.
#include "platform/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <string>

#include "platform/file_ops.h"

namespace pelidor::platform {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kWorkTag = ".pelidor-";

// Shared by every replacement in the process; being atomic, it hands threads that begin at the
// same moment different numbers, and so different work-file names.
std::atomic<unsigned> workCounter{0};

std::string workPrefix(const fs::path& target) {
  return "." + target.filename().string() + std::string(kWorkTag);
}

// The process number of a work-file name of `prefix` ("PID-N" after it), or 0 when the name
// is not one.
pid_t workFileProcess(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return 0;
  const char* first = name.data() + prefix.size();
  const char* last = name.data() + name.size();
  pid_t pid = 0;
  unsigned serial = 0;
  // The number parse stops at the first non-digit, which must be the dash. With prefix
  // ".LIST.pelidor-", the name ".LIST.pelidor-812-3" gives pid 812, then serial 3 ending exactly
  // at the end of the name, so 812 is returned; ".LIST.pelidor-812-3x" or ".LIST.pelidor-812"
  // gives 0 and is left alone.
  auto [dash, pidError] = std::from_chars(first, last, pid);
  if (pidError != std::errc() || dash == first || pid <= 0 || dash == last || *dash != '-') {
    return 0;
  }
  auto [end, serialError] = std::from_chars(dash + 1, last, serial);
  if (serialError != std::errc() || end == dash + 1 || end != last) return 0;
  return pid;
}

}  // namespace

Replacement::~Replacement() {
  abandonReplacement(*this);
}

fs::path workFilePath(const fs::path& target, pid_t pid, unsigned n) {
  return target.parent_path() /
         (workPrefix(target) + std::to_string(pid) + "-" + std::to_string(n));
}

void removeStaleWorkFiles(const fs::path& target) {
  const std::string prefix = workPrefix(target);
  fs::path folder = target.parent_path();
  std::error_code ec;
  // A folder that cannot be opened sets `ec` and yields the end iterator, so the loop below has
  // nothing to visit.
  fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, ec);
  for (const fs::directory_entry& entry : entries) {
    pid_t pid = workFileProcess(entry.path().filename().string(), prefix);
    // Names with this process's own number are skipped, since another replacement of the same
    // target may be under way here.
    if (pid == 0 || pid == ::getpid()) continue;
    // Only a process known to be gone: one we may not signal is running all the same.
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
    fileops::unlink(entry.path().c_str());
  }
}

int beginReplacement(const fs::path& target, mode_t mode, Replacement& r) {
  // An `r` still holding an unfinished replacement gives up its work file first; otherwise its
  // path would be overwritten below and the file left behind.
  abandonReplacement(r);
  removeStaleWorkFiles(target);
  for (int attempt = 0;; ++attempt) {
    fs::path work = workFilePath(target, ::getpid(), workCounter++);
    int fd = fileops::openCreate(work.c_str(), O_RDWR | O_EXCL | O_NOFOLLOW, mode);
    if (fd >= 0) {
      r.target = target;
      r.work.fd_ = fd;
      r.work.readOnly_ = false;
      r.work.path_ = work;
      r.pending = true;
      return 0;
    }
    // A taken name is retried with the next counter value, as a leftover may carry the same
    // process number; after 101 tries, or on any other error, the caller gets the error.
    if (errno != EEXIST || attempt >= 100) return errno;
  }
}

ReplaceFailure commitReplacement(Replacement& r, CommitTo to) {
  if (!r.pending || !r.work.isOpen()) return {EBADF, false};
  int err = 0;
  // The data must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete contents.
  if (fileops::fsync(r.work.fd()) != 0) {
    err = errno;
  } else if (Condition closed = r.work.close()) {
    err = closed.sysError;
  }
  if (err != 0) {
    abandonReplacement(r);
    return {err, false};
  }
  int renamed = to == CommitTo::newNameOnly
                    ? fileops::renameNoReplace(r.work.path().c_str(), r.target.c_str())
                    : fileops::rename(r.work.path().c_str(), r.target.c_str());
  if (renamed != 0) {
    // Saved before the clean-up, whose own system calls may change errno.
    err = errno;
    abandonReplacement(r);
    return {err, true};
  }
  // From here the work name no longer exists, so the destructor must not try to unlink it.
  r.pending = false;
  fileops::syncDirectoryOf(r.target.c_str());
  return {};
}

void abandonReplacement(Replacement& r) {
  // The close comes before the test of `pending`, so an open file is closed either way; the path
  // is still needed afterwards for the unlink.
  r.work.close();
  if (!r.pending) return;
  r.pending = false;
  fileops::unlink(r.work.path().c_str());
}

int writeFully(int fd, const void* data, std::size_t size, std::uint64_t offset) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t done = 0; done < size;) {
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
