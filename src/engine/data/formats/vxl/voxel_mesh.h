// VoxelMesh: the indexed triangle mesh of one voxel section, as the renderer
// draws it: positions in model units, a normal per vertex and the palette
// index in the red channel of the vertex colour.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/data/formats/vxl/vxl_file.h"

namespace veldrun {

enum class ModelQuality { Low = 0, High = 1 };

struct VoxelMesh {
  std::vector<float> positions;   // x, y, z per vertex
  std::vector<float> normals;     // x, y, z per vertex
  std::vector<float> colors;      // r, g, b per vertex; r = palette index / 255
  std::vector<uint32_t> indices;  // three per triangle, front faces counter-clockwise
  Vec3 boundsMin{};
  Vec3 boundsMax{};

  size_t vertexCount() const { return positions.size() / 3; }
  size_t triangleCount() const { return indices.size() / 3; }
  void computeBounds();
};

// Greedy meshing: faces between a filled and an empty cell, merged into
// rectangles of equal value (normal index and colour; colour alone in low
// quality, where normals are smoothed over the mesh instead of taken from the
// section's table), each facing the empty side.
VoxelMesh meshVoxelSection(const VxlSection& section, ModelQuality quality = ModelQuality::High);

}  // namespace veldrun
