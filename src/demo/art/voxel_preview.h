// Voxel models as iso scenes, for previews and sidebar icons: every exposed
// voxel face becomes a lit polygon, the model turned to a facing.
#pragma once

#include <vector>

#include "demo/art/iso_scene.h"
#include "demo/art/voxel_model.h"

namespace veldrun::demo {

// Sections in one model space (each placed by its minBounds), turned by
// `step` (64-step circle, from +x towards +y) about the model's origin.
IsoScene voxelScene(const std::vector<const VoxelSectionArt*>& sections, int step);

}  // namespace veldrun::demo
