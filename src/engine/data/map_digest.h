// The digest that identifies a map file between players and in replays: the
// CRC-32 of the whole file as lower-case hexadecimal without leading zeros.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace veldrun {

std::string computeMapDigest(std::span<const uint8_t> fileBytes);

}  // namespace veldrun
