// The start-up splash picture made at import: the frames of "glsl.shp" side
// by side, each in a slot as wide as the sprite's canvas, drawn with
// "gls.pal" and encoded as PNG.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/data/virtual_file.h"

namespace veldrun {

// Throws Error when the sprite or palette cannot be read or the picture
// would be too large.
std::vector<uint8_t> renderSplashImage(const VirtualFile& shp, const VirtualFile& pal);

}  // namespace veldrun
