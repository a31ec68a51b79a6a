// The 32-bit id a MIX archive stores instead of a member's name.
#pragma once

#include <cstdint>
#include <string_view>

namespace veldrun {

// Upper-cases the name, pads it to whole groups of four (a character of code
// L mod 4, then copies of the first character of the last group) and takes
// the CRC-32 of the bytes. The name is hashed exactly as given, "/" included.
uint32_t hashFilename(std::string_view name);

}  // namespace veldrun
