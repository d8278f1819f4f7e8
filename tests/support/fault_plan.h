// SPDX-License-Identifier: GPL-3.0-or-later
// The fault plan of the test programs: linked into them (never into the program a user runs),
// it sets the gate of platform/file_ops.h at start-up, so that the environment can stop the
// process or fail the k-th file-changing call on purpose.
//
// PELIDOR_FAULT (read once, at the first call) selects a fault:
//   kill:K          the process ends with SIGKILL just before its K-th changing call
//   eio:K, enospc:K the K-th call fails with that error (once)
//   eio:K+, enospc:K+  every call from the K-th on fails
// PELIDOR_FAULT_COUNT=PATH writes the number of changing calls made to PATH at exit.
// A test can also give its own process (say, a forked child) a plan with setFaultPlan.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/file_ops.h"

namespace pelidor::platform::fileops {

// The gate the fault plan sets: for a test that sets a gate of its own for a while, to put back.
Gate faultPlanGate();

// How many changing calls the process has made so far.
std::uint64_t callCount();

// Replaces the fault plan of PELIDOR_FAULT for this process by `plan`, in the same notation
// ("kill:K", "eio:K+", ...; empty for none), and counts the calls from zero again.
void setFaultPlan(std::string_view plan);

// Runs `command` in a forked child that is killed just before its `k`-th changing call, with
// its output thrown away, and waits for the child to end. Returns the child's wait status, or -1
// when no child could be started.
int runKilledAt(std::uint64_t k, const std::function<int()>& command);

}  // namespace pelidor::platform::fileops
