// SPDX-License-Identifier: GPL-3.0-or-later
// The in-memory printer.
#include "platform/memory_printer.h"

#include <algorithm>

namespace pelidor::platform {

// Records printed bytes: send() adds to the current run and finishRun() moves it to the finished
// ones. failSends() sets the window of send numbers that send() checks. With firstSend 3 and count
// 2, sends 3 and 4 fail and 5 succeeds.
void MemoryPrinter::failSends(std::uint64_t firstSend, std::uint64_t count, int conditionNumber,
                              std::size_t accepted) {
  failFrom_ = firstSend;
  failCount_ = count;
  failCondition_ = conditionNumber;
  failAccepted_ = accepted;
}

Condition MemoryPrinter::send(std::span<const unsigned char> bytes) {
  std::uint64_t number = ++sends;
  if (onSend) {
    onSend(number, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  // Set before the failure check, so finishRun() stores a run even when its sends all failed.
  runOpen = true;
  if (failCount_ > 0 && number >= failFrom_ && number < failFrom_ + failCount_) {
    ++failures;
    sentBeforeFailure_ = std::min(failAccepted_, bytes.size());
    current.append(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(sentBeforeFailure_));
    return {failCondition_, 0};
  }
  sentBeforeFailure_ = 0;
  current.append(bytes.begin(), bytes.end());
  return {};
}

std::uint8_t MemoryPrinter::readStatus() {
  if (statusReplies.empty()) return status;
  std::uint8_t reply = statusReplies.front();
  statusReplies.pop_front();
  return reply;
}

Condition MemoryPrinter::finishRun() {
  if (!runOpen) return {};
  runs.push_back(std::move(current));
  current.clear();
  runOpen = false;
  // Reported once, after the run is stored; with no run open it stays pending.
  if (int failure = finishFailure_) {
    finishFailure_ = 0;
    return {failure, 0};
  }
  return {};
}

}  // namespace pelidor::platform
