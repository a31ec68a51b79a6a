// A stand-in normals table for tests: the 26 directions to a cell's
// neighbours, normalised.
#pragma once

#include "demo/art/voxel_model.h"

namespace veldrun::demo {

NormalTable testNormals();

}  // namespace veldrun::demo
