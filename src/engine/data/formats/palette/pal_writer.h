// Writes a palette as a 768-byte PAL file (6-bit intensities; missing entries black).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/data/formats/palette/palette.h"

namespace veldrun {

std::vector<uint8_t> writePalFile(const Palette& palette);

}  // namespace veldrun
