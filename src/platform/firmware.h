// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-ins for the PC firmware and BIOS data the program reads at start-up to tell which
// machine it runs on. The bytes come from settings (--machine, --model, --monochrome) so that
// machine identification runs its own algorithm unchanged.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pelidor::platform {

enum class MachineKind { compatible, ibm, ti };

struct Firmware {
  // Real-mode memory that holds something other than zeros, by linear address.
  std::map<std::uint32_t, std::uint8_t> memory;
};

// Firmware bytes as the given machine has them: the TI Professional's firmware text at
// F400:A007 contains "Texas", an IBM machine has "IBM" at FE00:000E and its model byte at
// F000:FFFE, and bits 4-5 of the equipment byte at 0040:0010 are set for a monochrome display.
Firmware makeFirmware(MachineKind kind, int modelByte, bool monochrome);

std::vector<std::uint8_t> readFirmwareBytes(const Firmware& fw, std::uint16_t segment,
                                            std::uint16_t offset, int count);
std::uint8_t readModelByte(const Firmware& fw);
std::uint8_t readEquipmentByte(const Firmware& fw);

}  // namespace pelidor::platform
