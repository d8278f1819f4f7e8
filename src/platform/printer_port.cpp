// SPDX-License-Identifier: GPL-3.0-or-later
// Printer destinations on this system: a file or device path, or a command the printout is
// piped to. Devices and pipes are written without blocking, with a time limit on progress.
#include "platform/printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#if __has_include(<linux/lp.h>)
#include <linux/lp.h>
#endif

#include "platform/curses_terminal.h"
#include "platform/file_ops.h"
#include "platform/replace_file.h"

extern char** environ;

namespace pelidor::platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Whole milliseconds until `deadline`, rounded up so that a wait never ends early.
int msLeft(SteadyClock::time_point deadline) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

SteadyClock::time_point deadlineIn(int ms) {
  return SteadyClock::now() + std::chrono::milliseconds(ms);
}

// The longest single wait on a printer: a stop signal (SIGTERM) is seen within it.
constexpr int kWaitSliceMs = 100;

bool stopAsked() {
  return stopSignal() != 0;
}

// A write error of the printer as a condition.
Condition writeFailure(int err) {
  switch (err) {
    case EPIPE:  // the reader of the pipe went away
      return {condition::deviceFault, err};
    case ENOSPC:
    case EDQUOT:
      return {condition::diskFull, err};
    default:
      return {condition::deviceIoError, err};
  }
}

// Keeps SIGPIPE from ending the program while the printer is written: a reader that goes away
// then shows as the error EPIPE. The signal a failed write raised is taken away again.
class SigpipeBlock {
 public:
  SigpipeBlock() {
    sigemptyset(&pipeSet_);
    sigaddset(&pipeSet_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet_, &old_);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~SigpipeBlock() {
    if (!wasPending_) {
      sigset_t pending;
      sigpending(&pending);
      if (sigismember(&pending, SIGPIPE) == 1) {
        timespec zero{};
        sigtimedwait(&pipeSet_, nullptr, &zero);
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeBlock(const SigpipeBlock&) = delete;
  SigpipeBlock& operator=(const SigpipeBlock&) = delete;

 private:
  sigset_t pipeSet_;
  sigset_t old_;
  bool wasPending_ = false;
};

// Writes all of `bytes` to a pipe or device open without blocking: a stretch of `timeoutMs` in
// which nothing is taken is a device timeout. `sent` counts the bytes that went out.
Condition writeAll(int fd, std::span<const unsigned char> bytes, int timeoutMs, std::size_t& sent) {
  SigpipeBlock guard;
  sent = 0;
  auto deadline = deadlineIn(timeoutMs);
  while (sent < bytes.size()) {
    ssize_t n = fileops::write(fd, bytes.data() + sent, bytes.size() - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      deadline = deadlineIn(timeoutMs);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      int left = msLeft(deadline);
      if (left == 0 || stopAsked()) return {condition::deviceTimeout, 0};
      pollfd pfd{fd, POLLOUT, 0};
      int ready = ::poll(&pfd, 1, left < kWaitSliceMs ? left : kWaitSliceMs);
      if (ready < 0 && errno != EINTR) return writeFailure(errno);
      continue;  // writable, hung up (the write tells) or the time is up (checked above)
    }
    return writeFailure(n < 0 ? errno : EIO);
  }
  return {};
}

bool writableNow(int fd) {
  pollfd pfd{fd, POLLOUT, 0};
  return ::poll(&pfd, 1, 0) == 1 && (pfd.revents & (POLLERR | POLLHUP)) == 0 &&
         (pfd.revents & POLLOUT) != 0;
}

std::string folderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string pathProblem(const std::string& path, bool replaced) {
  struct stat st {};
  auto problem = [&](int err) { return path + ": " + std::strerror(err); };
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return problem(EISDIR);
    if (!S_ISREG(st.st_mode)) return {};
    if (::access(path.c_str(), W_OK) != 0) return problem(errno);
    if (!replaced) return {};
  } else if (errno != ENOENT) {
    return problem(errno);
  }
  if (::access(folderOf(path).c_str(), W_OK | X_OK) != 0) return problem(errno);
  return {};
}

std::string printerFailureText(Condition c, int timeoutMs) {
  if (c.number == condition::deviceTimeout) {
    return "took no data in " + std::to_string((timeoutMs + 999) / 1000) + " seconds";
  }
  if (c.sysError != 0) return std::strerror(c.sysError);
  return conditionText(c.number);
}

// ---- FilePrinter ----

FilePrinter::~FilePrinter() {
  closeFd();
}

void FilePrinter::closeFd() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

Condition FilePrinter::open() {
  struct stat st {};
  bool exists = ::stat(path_.c_str(), &st) == 0;
  if (!exists || S_ISREG(st.st_mode)) {
    fd_ = fileops::openCreate(path_.c_str(), O_WRONLY | O_APPEND, 0666);
    if (fd_ < 0) return {condition::deviceUnavailable, errno};
    regular_ = true;
    return {};
  }
  // A device or a named pipe: opened without blocking. A named pipe nobody reads, or a busy
  // device, is waited for within the time limit.
  auto deadline = deadlineIn(timeoutMs_);
  for (;;) {
    fd_ = fileops::openCreate(path_.c_str(), O_WRONLY | O_NONBLOCK, 0666);
    if (fd_ >= 0) break;
    int err = errno;
    if (err == EINTR) continue;
    if (err != ENXIO && err != EBUSY && err != EAGAIN) return {condition::deviceUnavailable, err};
    int left = msLeft(deadline);
    if (left == 0 || stopAsked()) return {condition::deviceTimeout, err};
    std::this_thread::sleep_for(std::chrono::milliseconds(left < 20 ? left : 20));
  }
  regular_ = false;
  return {};
}

Condition FilePrinter::failed(Condition c) {
  reason_ = path_ + ": " + printerFailureText(c, timeoutMs_);
  if (regular_) {
    // What a file could not take is dropped with the run.
    block_.clear();
    closeFd();
  }
  return c;
}

Condition FilePrinter::writeBlocks(bool all) {
  std::size_t size = all ? block_.size() : block_.size() / kBlockBytes * kBlockBytes;
  if (size == 0) return {};
  if (int err = writeFully(fd_, block_.data(), size)) return writeFailure(err);
  block_.erase(0, size);
  return {};
}

Condition FilePrinter::send(std::span<const unsigned char> bytes) {
  sent_ = 0;
  if (fd_ < 0) {
    if (std::string why = refusedOutput(path_); !why.empty()) {
      reason_ = path_ + ": " + why;
      return {condition::deviceUnavailable, 0};
    }
    if (Condition c = open()) return failed(c);
  }
  if (regular_) {
    block_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (Condition c = writeBlocks(false)) return failed(c);
    sent_ = bytes.size();
    return {};
  }
  Condition c = writeAll(fd_, bytes, timeoutMs_, sent_);
  // A named pipe whose reader went away is opened again by the next send.
  if (c.number == condition::deviceFault) closeFd();
  return c ? failed(c) : c;
}

Condition FilePrinter::finishRun() {
  if (fd_ < 0) return {};
  Condition result;
  if (regular_) result = writeBlocks(true);
  if (!result && regular_ && fileops::fsync(fd_) != 0) result = writeFailure(errno);
  if (::close(fd_) != 0 && !result && regular_) result = writeFailure(errno);
  fd_ = -1;
  block_.clear();
  return result ? failed(result) : result;
}

std::uint8_t FilePrinter::readStatus() {
  if (fd_ >= 0) return regular_ || writableNow(fd_) ? kPrinterReady : kPrinterNotReady;
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) {
    return ::access(folderOf(path_).c_str(), W_OK) == 0 ? kPrinterReady : kPrinterNotReady;
  }
  if (S_ISREG(st.st_mode)) {
    return ::access(path_.c_str(), W_OK) == 0 ? kPrinterReady : kPrinterNotReady;
  }
  // A device or named pipe is opened for the test and, when ready, kept open for the run, so
  // that a reader of a named pipe does not see the end of its input in between.
  int fd = fileops::openCreate(path_.c_str(), O_WRONLY | O_NONBLOCK, 0666);
  if (fd < 0) return kPrinterNotReady;
  bool ready = writableNow(fd);
#ifdef LPGETSTATUS
  if (S_ISCHR(st.st_mode)) {
    int status = 0;
    if (::ioctl(fd, LPGETSTATUS, &status) == 0) {
      // Selected, no paper out, no error (the error line is active low).
      ready = (status & LP_PSELECD) && !(status & LP_POUTPA) && (status & LP_PERRORP);
    }
  }
#endif
  if (!ready) {
    ::close(fd);
    return kPrinterNotReady;
  }
  fd_ = fd;
  regular_ = false;
  return kPrinterReady;
}

std::string FilePrinter::destinationProblem() const {
  if (std::string why = refusedOutput(path_); !why.empty()) return path_ + ": " + why;
  return pathProblem(path_, false);
}

PrintedTo FilePrinter::printedTo() const {
  if (!regular_) return {PrintedTo::Kind::device, path_};
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path_, ec);
  return {PrintedTo::Kind::file, ec ? path_ : full.lexically_normal().string()};
}

// ---- PipePrinter ----

std::string PipePrinter::destinationProblem() const {
  if (::access("/bin/sh", X_OK) != 0) return std::string("/bin/sh: ") + std::strerror(errno);
  return {};
}

namespace {

// The bytes written into the pipe that its reader has not taken yet.
std::size_t unreadBytes(int fd) {
  int n = 0;
  if (::ioctl(fd, FIONREAD, &n) != 0 || n < 0) return 0;
  return static_cast<std::size_t>(n);
}

// Ends the command of a run that is given up, with all it started: SIGTERM to its process
// group, SIGKILL to what is left of it a moment later. Returns false when the command itself
// had still not ended then.
bool endProcessGroup(pid_t pid) {
  ::kill(-pid, SIGTERM);
  bool ended = false;
  for (int i = 0; i < 100 && !ended; ++i) {
    int status = 0;
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    ended = done == pid || (done < 0 && errno != EINTR);
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(-pid, SIGKILL);
  for (int i = 0; i < 100 && !ended; ++i) {
    int status = 0;
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    ended = done == pid || (done < 0 && errno != EINTR);
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return ended;
}

}  // namespace

PipePrinter::~PipePrinter() {
  // A run cut off while the command had not taken all of it is given up: nobody waits for that
  // command any more. One that has taken everything is left to finish its printout.
  if (fd_ >= 0 && pid_ > 0 && unreadBytes(fd_) > 0) giveUp();
  if (fd_ >= 0) ::close(fd_);
  if (errorFd_ >= 0) ::close(errorFd_);
  if (pid_ > 0) stillRunning_.push_back(pid_);
  reapFinished();
}

void PipePrinter::reapFinished() {
  std::erase_if(stillRunning_, [](int pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) != 0;
  });
}

std::string PipePrinter::firstErrorLine() const {
  if (errorFd_ < 0) return {};
  char buffer[256];
  ssize_t n = ::pread(errorFd_, buffer, sizeof buffer, 0);
  if (n <= 0) return {};
  std::string line(buffer, static_cast<std::size_t>(n));
  // The error file is of fixed size: NULs stand where nothing was written.
  line = line.substr(0, line.find_first_of(std::string_view("\n\0", 2)));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

Condition PipePrinter::start() {
  reapFinished();
  if (errorFd_ >= 0) ::close(errorFd_);
  // The command's error output goes to a file in memory of a fixed size: what comes after its
  // first kErrorBytes is refused, so that a command flooding it cannot fill the memory.
  errorFd_ = ::memfd_create("pelidor-printer-errors", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (errorFd_ >= 0 &&
      (::ftruncate(errorFd_, kErrorBytes) != 0 ||
       ::fcntl(errorFd_, F_ADD_SEALS, F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) != 0)) {
    ::close(errorFd_);
    errorFd_ = -1;
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {condition::deviceUnavailable, errno};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (errorFd_ >= 0) {
    posix_spawn_file_actions_adddup2(&actions, errorFd_, 2);
  } else {
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // A process group of its own, so that a run given up ends the command and all it started.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  std::string shell = "sh";
  std::string dashC = "-c";
  char* argv[] = {shell.data(), dashC.data(), command_.data(), nullptr};
  pid_t pid = -1;
  int err = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(fds[0]);
  if (err != 0) {
    ::close(fds[1]);
    return {condition::deviceUnavailable, err};
  }
  ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  fd_ = fds[1];
  pid_ = pid;
  return {};
}

void PipePrinter::closePipe() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void PipePrinter::giveUp() {
  closePipe();
  if (pid_ > 0 && !endProcessGroup(pid_)) stillRunning_.push_back(pid_);
  pid_ = -1;
}

bool PipePrinter::awaitExit(int waitMs, int& status) {
  auto deadline = deadlineIn(waitMs);
  for (;;) {
    pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_ || (done < 0 && errno != EINTR)) {
      if (done < 0) status = 0;  // not this program's to wait for: nothing to tell
      pid_ = -1;
      return true;
    }
    if (msLeft(deadline) == 0 || stopAsked()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

Condition PipePrinter::exitCondition(int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  reason_ = firstErrorLine();
  if (reason_.empty() && WIFEXITED(status)) {
    reason_ = "the command ended with exit status " + std::to_string(WEXITSTATUS(status));
  } else if (reason_.empty()) {
    reason_ = "the command was ended by signal " + std::to_string(WTERMSIG(status));
  }
  return {condition::deviceFault, 0};
}

Condition PipePrinter::awaitTaken() {
  auto deadline = deadlineIn(timeoutMs_);
  std::size_t unread = unreadBytes(fd_);
  while (unread > 0) {
    int status = 0;
    if (awaitExit(0, status)) {
      // Ended with the printout, or part of it, still in the pipe: it was never printed.
      if (Condition failed = exitCondition(status)) return failed;
      reason_ = "the command ended without taking the printout";
      return {condition::deviceFault, 0};
    }
    pollfd pfd{fd_, POLLOUT, 0};
    if (::poll(&pfd, 1, 0) == 1 && (pfd.revents & POLLERR) != 0) {
      // Nothing reads the pipe any more, yet the command lives on.
      reason_ = "the command stopped reading the printout";
      return {condition::deviceFault, EPIPE};
    }
    if (msLeft(deadline) == 0 || stopAsked()) {
      reason_ = "the command " + printerFailureText({condition::deviceTimeout, 0}, timeoutMs_);
      return {condition::deviceTimeout, 0};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::size_t now = unreadBytes(fd_);
    if (now < unread) deadline = deadlineIn(timeoutMs_);
    unread = now;
  }
  return {};
}

Condition PipePrinter::send(std::span<const unsigned char> bytes) {
  sent_ = 0;
  if (fd_ < 0) {
    if (Condition c = start()) {
      reason_ = "/bin/sh: " + printerFailureText(c, timeoutMs_);
      return c;
    }
  }
  Condition c = writeAll(fd_, bytes, timeoutMs_, sent_);
  stalled_ = c.number == condition::deviceTimeout;
  if (stalled_) {
    reason_ = "the command " + printerFailureText(c, timeoutMs_);
  } else if (c) {
    // The command has gone (or the pipe broke): the next send starts it anew. Its exit status
    // and error output tell why, when it failed; one that lives on without reading is ended.
    closePipe();
    int status = 0;
    Condition ended;
    if (awaitExit(100, status)) {
      ended = exitCondition(status);
    } else {
      giveUp();
    }
    if (!ended) {
      reason_ = c.number == condition::deviceFault ? "the command stopped reading the printout"
                                                   : printerFailureText(c, timeoutMs_);
    }
  }
  return c;
}

Condition PipePrinter::finishRun() {
  if (fd_ < 0) return {};
  if (stalled_) {
    // Ended while the command took nothing: the run was given up, its failure told already.
    stalled_ = false;
    giveUp();
    return {};
  }
  // The run is done once the command has taken all of it from the pipe; one that ends
  // without, or takes nothing for the time limit, has not printed it.
  if (Condition c = awaitTaken()) {
    giveUp();
    return c;
  }
  closePipe();
  if (pid_ <= 0) return {};
  int status = 0;
  if (awaitExit(timeoutMs_, status)) return exitCondition(status);
  // Still busy with the printout it has taken: left to finish on its own.
  stillRunning_.push_back(pid_);
  pid_ = -1;
  return {};
}

std::uint8_t PipePrinter::readStatus() {
  if (fd_ >= 0) return writableNow(fd_) ? kPrinterReady : kPrinterNotReady;
  return ::access("/bin/sh", X_OK) == 0 ? kPrinterReady : kPrinterNotReady;
}

}  // namespace pelidor::platform
