// SHA-1 (FIPS 180-4), the hash of the name-based UUIDs that exported entries carry.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pelidor::tools {

std::array<std::uint8_t, 20> sha1(std::string_view data);

}  // namespace pelidor::tools
