// LZO1X blocks (the map's tile and preview packs) through liblzo2: the safe
// decompressor, and the standard compressor for our own map writer.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace veldrun::lzo {

// Decompresses one block into exactly `output`; throws MapFileError
// "MiniLzo decode failed with code N" on any decoder error.
void decodeBlock(std::span<const uint8_t> input, std::span<uint8_t> output);

std::vector<uint8_t> encodeBlock(std::span<const uint8_t> input);

}  // namespace veldrun::lzo
