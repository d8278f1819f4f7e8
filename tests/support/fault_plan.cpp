// SPDX-License-Identifier: GPL-3.0-or-later
// The fault plan behind the file calls' gate (see fault_plan.h).
#include "support/fault_plan.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/file_ops.h"

namespace pelidor::platform::fileops {
namespace {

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

// The gate is in place before main runs, so the first call already meets the plan.
[[maybe_unused]] const bool gateSet = [] {
  setGate(before);
  return true;
}();

}  // namespace

Gate faultPlanGate() {
  return before;
}

std::uint64_t callCount() {
  return calls.load();
}

void setFaultPlan(std::string_view text) {
  std::call_once(planRead, readPlanFromEnvironment);
  plan = parsePlan(text);
  calls.store(0);
}

int runKilledAt(std::uint64_t k, const std::function<int()>& command) {
  std::fflush(nullptr);
  pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    setFaultPlan("kill:" + std::to_string(k));
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    ::_exit(command());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) < 0) return -1;
  return status;
}

}  // namespace pelidor::platform::fileops
