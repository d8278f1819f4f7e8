// The one layer of file-changing calls, with fault injection for the crash tests. The faults
// are compiled only into builds made with PELIDOR_FAULT_INJECTION (the test builds); in any
// other build each call goes straight to the system.
//
// PELIDOR_FAULT (read once, at the first call) selects a fault:
//   kill:K          the process ends with SIGKILL just before its K-th changing call
//   eio:K, enospc:K the K-th call fails with that error (once)
//   eio:K+, enospc:K+  every call from the K-th on fails
// PELIDOR_FAULT_COUNT=PATH writes the number of changing calls made to PATH at exit.
// A test can also give its own process (say, a forked child) a plan with setFaultPlan.
#include "platform/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

namespace pelidor::platform::fileops {
namespace {

#ifdef PELIDOR_FAULT_INJECTION

struct FaultPlan {
  enum class Kind { none, kill, error } kind = Kind::none;
  std::uint64_t at = 0;
  int error = 0;
  bool lasting = false;
};

std::atomic<std::uint64_t> calls{0};
const char* countPath = nullptr;
FaultPlan plan;
std::once_flag planRead;

void writeCount() {
  if (!countPath) return;
  if (FILE* f = std::fopen(countPath, "w")) {
    std::fprintf(f, "%llu\n", static_cast<unsigned long long>(calls.load()));
    std::fclose(f);
  }
}

// "kill:K", "eio:K", "enospc:K", each with an optional trailing "+"; anything else is no fault.
FaultPlan parsePlan(std::string_view text) {
  FaultPlan parsed;
  auto colon = text.find(':');
  if (colon == std::string_view::npos) return parsed;
  std::string_view kind = text.substr(0, colon);
  std::string number(text.substr(colon + 1));
  if (!number.empty() && number.back() == '+') {
    parsed.lasting = true;
    number.pop_back();
  }
  parsed.at = std::strtoull(number.c_str(), nullptr, 10);
  if (kind == "kill") {
    parsed.kind = FaultPlan::Kind::kill;
  } else if (kind == "eio") {
    parsed.kind = FaultPlan::Kind::error;
    parsed.error = EIO;
  } else if (kind == "enospc") {
    parsed.kind = FaultPlan::Kind::error;
    parsed.error = ENOSPC;
  }
  return parsed;
}

void readPlanFromEnvironment() {
  countPath = std::getenv("PELIDOR_FAULT_COUNT");
  if (countPath) std::atexit(writeCount);
  if (const char* setting = std::getenv("PELIDOR_FAULT")) plan = parsePlan(setting);
}

// Counts the call; returns the errno to fail it with, or 0 to let it through.
int before() {
  std::call_once(planRead, readPlanFromEnvironment);
  std::uint64_t n = ++calls;
  if (countPath) writeCount();
  if (plan.kind == FaultPlan::Kind::kill && n == plan.at) ::kill(::getpid(), SIGKILL);
  if (plan.kind == FaultPlan::Kind::error && (n == plan.at || (plan.lasting && n > plan.at))) {
    return plan.error;
  }
  return 0;
}

// Runs a changing call unless the fault plan fails it first.
template <typename Call>
auto guarded(Call call) -> decltype(call()) {
  if (int err = before()) {
    errno = err;
    return -1;
  }
  return call();
}

#else

template <typename Call>
auto guarded(Call call) -> decltype(call()) {
  return call();
}

#endif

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
  dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : dir.substr(0, slash));
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  int rc = fsync(fd);
  int saved = errno;
  ::close(fd);
  errno = saved;
  return rc;
}

#ifdef PELIDOR_FAULT_INJECTION

std::uint64_t callCount() {
  return calls.load();
}

void setFaultPlan(std::string_view text) {
  std::call_once(planRead, readPlanFromEnvironment);
  plan = parsePlan(text);
  calls.store(0);
}

#endif

}  // namespace pelidor::platform::fileops
