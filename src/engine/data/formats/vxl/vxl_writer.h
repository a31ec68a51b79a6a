// Writes VXL voxel models (for fixtures and demo art).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/data/formats/vxl/vxl_file.h"

namespace veldrun {

// Voxels are taken by their own coordinates; each section's size must hold them.
std::vector<uint8_t> writeVxlFile(const VxlFile& vxl);

}  // namespace veldrun
