// Voxel models for the demo's vehicles as plain values: a section is a grid
// size, bounds and a list of voxels with palette colour and normal index,
// ready for the VXL writer. Models are built in a dense grid with solid
// primitives and get their normals from their own shape.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace veldrun::demo {

struct ArtVoxel {
  uint8_t x = 0;
  uint8_t y = 0;
  uint8_t z = 0;
  uint8_t colour = 0;  // palette index, never 0
  uint8_t normal = 0;  // index into the section's normals table
  bool operator==(const ArtVoxel&) const = default;
};

struct VoxelSectionArt {
  std::string name;
  int sizeX = 0;
  int sizeY = 0;
  int sizeZ = 0;
  // Model-space box the grid fills (one unit a voxel); x forward, z up.
  std::array<int, 3> minBounds{};
  std::array<int, 3> maxBounds{};
  std::vector<ArtVoxel> voxels;
};

// A unit normal table (the one of the normals mode the section declares).
using NormalTable = std::span<const std::array<float, 3>>;

// A dense voxel grid for modelling; colour 0 is empty.
class VoxelCanvas {
 public:
  VoxelCanvas(int sizeX, int sizeY, int sizeZ);

  int sizeX() const { return sx_; }
  int sizeY() const { return sy_; }
  int sizeZ() const { return sz_; }
  uint8_t at(int x, int y, int z) const;
  void set(int x, int y, int z, uint8_t colour);

  // Fills every cell in [x0, x1) × [y0, y1) × [z0, z1) for which `keep`
  // says yes (every cell without a test).
  void fill(int x0, int y0, int z0, int x1, int y1, int z1, uint8_t colour,
            const std::function<bool(int x, int y, int z)>& keep = {});
  // A cylinder along x (wheels across y use axis 1, barrels axis 0),
  // centre in doubled units so it may fall between cells.
  void cylinder(int axis, int centreA2, int centreB2, int radius2, int from, int to, uint8_t colour);

  // The section with normals chosen from the table: each surface voxel's
  // outward direction is summed from its empty neighbours.
  VoxelSectionArt toSection(std::string name, std::array<int, 3> minBounds, NormalTable normals) const;

 private:
  int sx_, sy_, sz_;
  std::vector<uint8_t> cells_;
};

// The index of the table entry closest to the direction (largest dot product).
uint8_t nearestNormal(NormalTable table, int dx, int dy, int dz);

}  // namespace veldrun::demo
