// Writes SHP files with any of the three frame kinds (for fixtures and demo art).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/data/formats/shp/shp_file.h"

namespace veldrun {

// Every frame with the same kind. Frames without data but with a size are
// written as transparent pixels; 0 × 0 frames get data offset 0.
std::vector<uint8_t> writeShpFile(const ShpFile& shp, ShpCompression compression);
// One kind per frame (`kinds` as long as the frame list).
std::vector<uint8_t> writeShpFile(const ShpFile& shp, std::span<const ShpCompression> kinds);

// One frame's data block in a kind.
std::vector<uint8_t> encodeShpFrame(const ShpImage& image, ShpCompression compression);

}  // namespace veldrun
