/*
 * Turns voxel sections into polygons for an isometric scene. Each section is unpacked into a
 * VoxelCanvas so that neighbours can be looked up, and a face is emitted where the neighbouring
 * cell is empty. Corners are placed by the section's minBounds, scaled, and turned about the
 * vertical axis. Materials are shared by all sections of the scene.
 */
#include "demo/art/voxel_preview.h"

#include <array>

#include "demo/art/fixed_trig.h"
#include "demo/art/palette_layout.h"

namespace veldrun::demo {
namespace {

// Model units to world eighths: a model unit is cos(45°) of a world pixel
// across the ground and cos(30°) of one upwards, as the renderer scales it.
int32_t acrossToWorld(int32_t m) {
  // 5.657 is 8 * cos(45°), so 10 units become 56 eighths. The product is formed in 64 bits to
  // avoid overflow before the division.
  return static_cast<int32_t>(int64_t{m} * 5657 / 1000);
}
int32_t upToWorld(int32_t m) {
  return static_cast<int32_t>(int64_t{m} * 6928 / 1000);
}

}  // namespace

IsoScene voxelScene(const std::vector<const VoxelSectionArt*>& sections, int step) {
  IsoScene scene;
  // Maps a palette colour to its material in the scene, with -1 for none yet, so each colour is
  // added once.
  std::array<int, 256> materialOf;
  materialOf.fill(-1);
  auto material = [&](uint8_t colour) {
    if (materialOf[colour] < 0) {
      const Ramp ramp = rampOf(colour);
      const int level = colour - ramp.first;
      materialOf[colour] = scene.addMaterial(plainMaterial(ramp, level - 3, level + 5));
    }
    return materialOf[colour];
  };
  for (const VoxelSectionArt* section : sections) {
    // Neighbours are tested within one section only, so a turret keeps its bottom faces even where
    // it rests on the body.
    VoxelCanvas grid(section->sizeX, section->sizeY, section->sizeZ);
    for (const ArtVoxel& v : section->voxels) grid.set(v.x, v.y, v.z, v.colour);
    // Adjacent voxels compute a shared corner from the same integers and get the same point, so
    // their faces meet without gaps. Height takes no part in the rotation.
    auto corner = [&](int x, int y, int z) {
      int32_t wx = acrossToWorld(section->minBounds[0] + x), wy = acrossToWorld(section->minBounds[1] + y);
      rotateFixed(step, wx, wy);
      return WorldPoint{wx, wy, upToWorld(section->minBounds[2] + z)};
    };
    for (const ArtVoxel& v : section->voxels) {
      const int x = v.x, y = v.y, z = v.z, m = material(v.colour);
      // Cells beyond the grid read as empty, which gives border voxels their outer faces.
      if (grid.at(x, y, z + 1) == 0)
        scene.addPolygon({corner(x, y, z + 1), corner(x + 1, y, z + 1), corner(x + 1, y + 1, z + 1),
                          corner(x, y + 1, z + 1)},
                         m);
      if (grid.at(x, y, z - 1) == 0)
        scene.addPolygon({corner(x, y, z), corner(x + 1, y, z), corner(x + 1, y + 1, z), corner(x, y + 1, z)},
                         m);
      if (grid.at(x + 1, y, z) == 0)
        scene.addPolygon({corner(x + 1, y, z), corner(x + 1, y + 1, z), corner(x + 1, y + 1, z + 1),
                          corner(x + 1, y, z + 1)},
                         m);
      if (grid.at(x - 1, y, z) == 0)
        scene.addPolygon({corner(x, y, z), corner(x, y + 1, z), corner(x, y + 1, z + 1), corner(x, y, z + 1)},
                         m);
      if (grid.at(x, y + 1, z) == 0)
        scene.addPolygon({corner(x, y + 1, z), corner(x + 1, y + 1, z), corner(x + 1, y + 1, z + 1),
                          corner(x, y + 1, z + 1)},
                         m);
      if (grid.at(x, y - 1, z) == 0)
        scene.addPolygon({corner(x, y, z), corner(x + 1, y, z), corner(x + 1, y, z + 1), corner(x, y, z + 1)},
                         m);
    }
  }
  return scene;
}

}  // namespace veldrun::demo
