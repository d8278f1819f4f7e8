// SPDX-License-Identifier: GPL-3.0-or-later
// Firmware stand-ins.
#include "platform/firmware.h"

#include <string_view>

namespace pelidor::platform {
namespace {

// Builds a sparse memory image for the chosen machine and reads it back by segment and offset.
// makeFirmware() stores the identifying bytes and the equipment byte, and the readers find them
// through the same linear address, so F400:A007 becomes F4000 + A007 = FE007. Addresses without an
// entry read as 0.
std::uint32_t linear(std::uint16_t segment, std::uint16_t offset) {
  return (static_cast<std::uint32_t>(segment) << 4) + offset;
}

void store(Firmware& fw, std::uint32_t address, std::string_view bytes) {
  for (char b : bytes) fw.memory[address++] = static_cast<std::uint8_t>(b);
}

std::uint8_t byteAt(const Firmware& fw, std::uint32_t address) {
  // Keeping 20 bits makes a read past FFFFF wrap round: FFFF:0010 gives 100000, which reads
  // address 0.
  auto it = fw.memory.find(address & 0xFFFFF);
  return it == fw.memory.end() ? 0 : it->second;
}

}  // namespace

Firmware makeFirmware(MachineKind kind, int modelByte, bool monochrome) {
  Firmware fw;
  switch (kind) {
    case MachineKind::ti:
      // No model byte is stored for this kind, so readModelByte() returns 0.
      store(fw, linear(0xF400, 0xA007),
            "Copyright Texas Instruments 1983 Professional Computer BIOS");
      break;
    case MachineKind::ibm:
      store(fw, linear(0xFE00, 0x000E), "IBM");
      // Just the low 8 bits of modelByte are kept: 0x1FC is stored as 0xFC.
      fw.memory[linear(0xF000, 0xFFFE)] = static_cast<std::uint8_t>(modelByte);
      break;
    case MachineKind::compatible:
      store(fw, linear(0xFE00, 0x000E), "PC ");
      fw.memory[linear(0xF000, 0xFFFE)] = 0xFF;
      break;
  }
  // Equipment byte: one diskette drive present; video mode bits 4-5 = 11 for monochrome,
  // 10 for an 80-column colour adapter.
  fw.memory[linear(0x0040, 0x0010)] = monochrome ? 0x31 : 0x21;
  return fw;
}

std::vector<std::uint8_t> readFirmwareBytes(const Firmware& fw, std::uint16_t segment,
                                            std::uint16_t offset, int count) {
  std::vector<std::uint8_t> bytes;
  std::uint32_t base = linear(segment, offset);
  for (int i = 0; i < count; ++i) bytes.push_back(byteAt(fw, base + static_cast<std::uint32_t>(i)));
  return bytes;
}

std::uint8_t readModelByte(const Firmware& fw) {
  return byteAt(fw, linear(0xF000, 0xFFFE));
}

std::uint8_t readEquipmentByte(const Firmware& fw) {
  return byteAt(fw, linear(0x0040, 0x0010));
}

}  // namespace pelidor::platform
