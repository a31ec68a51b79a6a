// LCW ("format 80"), the block codec of the map's overlay packs. Decoding
// checks every command against the bytes left on both sides.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace veldrun::lcw {

// Decodes one block into exactly `output` (positions are relative to its
// start); throws MapFileError on a command that would read or write outside
// the block or copy from an invalid source.
void decodeBlock(std::span<const uint8_t> input, std::span<uint8_t> output);

// Encodes one block of at most 32767 bytes with fills, back-references and
// literals, ending with the end command.
std::vector<uint8_t> encodeBlock(std::span<const uint8_t> input);

}  // namespace veldrun::lcw
