// Writes PCX images (run-length coded) in the three kinds PcxFile reads.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/data/formats/palette/color.h"

namespace veldrun {

// One palette index a pixel, and the 256 colours written after the image.
std::vector<uint8_t> writeIndexedPcx(int width, int height, std::span<const uint8_t> indices,
                                     std::span<const Color> palette);
// Three bytes (r, g, b) a pixel, stored as three planes.
std::vector<uint8_t> writeRgbPcx(int width, int height, std::span<const uint8_t> rgb);
// One index 0..15 a pixel over `planes` 1-bit planes (1..4), with the header's 16 colours.
std::vector<uint8_t> writePlanarPcx(int width, int height, int planes, std::span<const uint8_t> indices,
                                    std::span<const Color> palette16);

}  // namespace veldrun
