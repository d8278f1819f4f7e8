// The printer port: where the bytes of a print run go. Destinations are chosen with --printer.
#pragma once

#include <cstdint>
#include <span>

#include "platform/condition.h"

namespace pelidor::platform {

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Sends bytes to the printer; fails with device timeout or another device condition.
  virtual Condition send(std::span<const unsigned char> bytes) = 0;
  // Ends a print run (closes the file or pipe of the run).
  virtual Condition finishRun() = 0;
  // The TI Professional's printer status byte: 198 when the printer can take data now.
  virtual std::uint8_t readStatus() = 0;
};

}  // namespace pelidor::platform
