// SPDX-License-Identifier: GPL-3.0-or-later
// Work files beside a target, their rename into place, and the clean-up of killed runs' ones.
#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <string>
#include <vector>

#include "platform/file_ops.h"

namespace pelidor::platform {
namespace fs = std::filesystem;
namespace {

// Puts a new version of a file in place through a work file in the target's folder, by one of two
// routes. beginReplacement creates the work file and sets `pending`; the caller writes through
// `r.work` and then commits. commitReplacement renames the work file over the target, while
// commitInPlace renames it to a journal and copies that into the target's open descriptor.
// `pending` means the work name still has to be unlinked, so both clear it right after their
// rename, and abandonReplacement then leaves the file alone. replayJournal repeats the copy from a
// journal left behind.
constexpr std::string_view kWorkTag = ".pelidor-";

std::atomic<unsigned> workCounter{0};

std::string workPrefix(const fs::path& target) {
  return "." + target.filename().string() + std::string(kWorkTag);
}

// The process number of a work-file name of `prefix` ("PID-N" after it), or 0 when the name
// is not one.
pid_t workFileProcess(std::string_view name, std::string_view prefix) {
  // With the prefix ".a.lst.pelidor-", the name ".a.lst.pelidor-4711-3" gives 4711.
  // ".a.lst.pelidor-journal-8-99" gives 0, as no digit follows the prefix, so the stale sweep
  // never deletes a journal.
  if (!name.starts_with(prefix)) return 0;
  const char* first = name.data() + prefix.size();
  const char* last = name.data() + name.size();
  pid_t pid = 0;
  unsigned serial = 0;
  auto [dash, pidError] = std::from_chars(first, last, pid);
  // from_chars accepts a minus sign, and kill() takes zero or a negative number as a process
  // group, so only positive numbers pass. `dash == last` must be tested before `*dash` is read.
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
  // A folder that can't be opened yields an end iterator, so the sweep then does nothing.
  fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, ec);
  for (const fs::directory_entry& entry : entries) {
    pid_t pid = workFileProcess(entry.path().filename().string(), prefix);
    // This process may have other replacements under way, so its own work files stay.
    if (pid == 0 || pid == ::getpid()) continue;
    // Only a process known to be gone: one we may not signal is running all the same.
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
    fileops::unlink(entry.path().c_str());
  }
}

int beginReplacement(const fs::path& target, mode_t mode, Replacement& r) {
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
    // A taken name is retried with the next counter value; the 101st collision is returned as
    // EEXIST.
    if (errno != EEXIST || attempt >= 100) return errno;
  }
}

ReplaceFailure commitReplacement(Replacement& r, CommitTo to) {
  if (!r.pending || !r.work.isOpen()) return {EBADF, false};
  int err = 0;
  // The flush comes before the rename, or a crash could leave the target's name on incomplete
  // data.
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
    // Saved first, because the clean-up may change errno.
    err = errno;
    abandonReplacement(r);
    return {err, true};
  }
  r.pending = false;
  fileops::syncDirectoryOf(r.target.c_str());
  return {};
}

void abandonReplacement(Replacement& r) {
  r.work.close();
  if (!r.pending) return;
  r.pending = false;
  fileops::unlink(r.work.path().c_str());
}

fs::path journalPath(const fs::path& target, dev_t device, ino_t inode) {
  return target.parent_path() /
         (workPrefix(target) + "journal-" + std::to_string(device) + "-" + std::to_string(inode));
}

namespace {

// Copies the whole of the file open on `from` over the file open on `to`, cuts `to` to the
// same length and flushes it. Returns 0 or the system's error number.
int copyOver(int from, int to) {
  struct stat st {};
  if (::fstat(from, &st) != 0) return errno;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  std::vector<unsigned char> chunk(1 << 16);
  for (std::uint64_t at = 0; at < size;) {
    auto want = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size - at));
    // pread ignores the descriptor's own offset, which the writer may have left anywhere. A file
    // of 150000 bytes is read as 65536, 65536 and 18928 unless reads come back short.
    ssize_t n = ::pread(from, chunk.data(), want, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;  // the journal is shorter than it said
    if (int err = writeFully(to, chunk.data(), static_cast<std::size_t>(n), at)) return err;
    at += static_cast<std::uint64_t>(n);
  }
  // Cuts off the tail of a longer old version.
  if (fileops::ftruncate(to, static_cast<off_t>(size)) != 0) return errno;
  if (fileops::fsync(to) != 0) return errno;
  return 0;
}

}  // namespace

ReplaceFailure commitInPlace(Replacement& r, int targetFd) {
  if (!r.pending || !r.work.isOpen()) return {EBADF, false};
  struct stat st {};
  if (::fstat(targetFd, &st) != 0) {
    int err = errno;
    abandonReplacement(r);
    return {err, false};
  }
  // replayJournal copies a journal without checking its content, so the data must be on the disk
  // before the file gets that name.
  if (fileops::fsync(r.work.fd()) != 0) {
    int err = errno;
    abandonReplacement(r);
    return {err, false};
  }
  fs::path journal = journalPath(r.target, st.st_dev, st.st_ino);
  if (fileops::rename(r.work.path().c_str(), journal.c_str()) != 0) {
    int err = errno;
    abandonReplacement(r);
    return {err, true};
  }
  r.pending = false;
  // The journal's name is flushed before the target's first byte is overwritten. `r.work` stays
  // open across the rename, and its descriptor still reads the same file.
  fileops::syncDirectoryOf(journal.c_str());
  // The journal stays until the target holds all of it: a later open finishes the copy.
  int err = copyOver(r.work.fd(), targetFd);
  r.work.close();
  // Here the target may be partly overwritten; the journal keeps the whole new version.
  if (err != 0) return {err, true};
  fileops::unlink(journal.c_str());
  fileops::syncDirectoryOf(journal.c_str());
  return {};
}

int replayJournal(const fs::path& target, int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  fs::path journal = journalPath(target, st.st_dev, st.st_ino);
  int from = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (from < 0) return errno == ENOENT ? 0 : errno;
  int err = copyOver(from, fd);
  ::close(from);
  // The journal stays after a failure, so a later call can copy again from the start.
  if (err != 0) return err;
  fileops::unlink(journal.c_str());
  fileops::syncDirectoryOf(journal.c_str());
  return 0;
}

}  // namespace pelidor::platform
