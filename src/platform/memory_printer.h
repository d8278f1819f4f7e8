// SPDX-License-Identifier: GPL-3.0-or-later
// The in-memory printer of the headless platform: keeps the bytes of every print run, and can
// be told to stop taking data (time out) or to fail for a stretch of sends, for tests and
// benchmarks of the print commands.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer_port.h"

namespace pelidor::platform {

class MemoryPrinter final : public PrinterPort {
 public:
  Condition send(std::span<const unsigned char> bytes) override;
  Condition finishRun() override;
  std::uint8_t readStatus() override;
  std::size_t sentBeforeFailure() const override { return sentBeforeFailure_; }

  // Sends number `firstSend` to `firstSend + count - 1` (counted from 1 over the printer's
  // life) fail with `conditionNumber`, each after taking the first `accepted` bytes.
  void failSends(std::uint64_t firstSend, std::uint64_t count, int conditionNumber,
                 std::size_t accepted = 0);
  // The next finishRun fails with `conditionNumber`.
  void failFinish(int conditionNumber) { finishFailure_ = conditionNumber; }

  std::vector<std::string> runs;  // the bytes of each finished run
  std::string current;            // the bytes of the run under way
  bool runOpen = false;
  std::uint64_t sends = 0;     // sends so far, failed ones included
  std::uint64_t failures = 0;  // sends that failed
  std::uint8_t status = kPrinterReady;
  std::deque<std::uint8_t> statusReplies;  // answers of the next status reads, before `status`
  // Called at the start of every send with its number and bytes, before it succeeds or fails.
  std::function<void(std::uint64_t sendNumber, std::string_view bytes)> onSend;

 private:
  std::uint64_t failFrom_ = 0;
  std::uint64_t failCount_ = 0;
  int failCondition_ = 0;
  std::size_t failAccepted_ = 0;
  std::size_t sentBeforeFailure_ = 0;
  int finishFailure_ = 0;
};

}  // namespace pelidor::platform
