// The map's packed sections: Base64 text (the section's values joined in
// order) holding blocks of a 16-bit compressed size, a 16-bit uncompressed
// size and the compressed bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/data/formats/ini/ini_section.h"

namespace veldrun {

enum class PackCodec { Lzo, Lcw };

// Decodes blocks until `outputSize` bytes are filled (or a block with a zero
// size ends the data; the rest stays zero). Every block is checked against the
// bytes left in the input and the output. Throws MapFileError.
std::vector<uint8_t> decodePack(const IniSection& section, PackCodec codec, size_t outputSize);

// Replaces the section's entries with `bytes` packed in blocks of `blockSize`
// bytes, as Base64 lines numbered from 1.
void encodePack(IniSection& section, std::span<const uint8_t> bytes, PackCodec codec,
                size_t blockSize = 8192);

}  // namespace veldrun
