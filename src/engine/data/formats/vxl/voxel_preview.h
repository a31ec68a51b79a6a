// A software picture of a voxel model seen from the game's camera (yaw 45°,
// 30° down), each voxel a small square coloured by the palette and shaded by
// its normal: for looking at models without the renderer.
#pragma once

#include "engine/data/formats/bitmap/bitmap.h"
#include "engine/data/formats/hva/hva_file.h"
#include "engine/data/formats/palette/palette.h"
#include "engine/data/formats/vxl/vxl_file.h"

namespace veldrun {

struct VoxelPreviewOptions {
  int pixelsPerUnit = 4;
  int margin = 4;
};

// Sections are placed by frame 0 of `hva` when given, else by their own
// transforms. An empty model gives an empty bitmap.
Bitmap renderVoxelPreview(const VxlFile& vxl, const HvaFile* hva, const Palette& palette,
                          const VoxelPreviewOptions& options = {});

}  // namespace veldrun
