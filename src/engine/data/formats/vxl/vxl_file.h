// VxlFile: voxel models, one or more sections (hull, turret, barrel...) of
// coloured voxels in columns, each voxel with a normal index. The structs are
// plain values so that models can be copied to worker threads as they are.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/data/formats/vxl/matrix4.h"
#include "engine/data/formats/vxl/vxl_normals.h"
#include "engine/data/virtual_file.h"

namespace veldrun {

struct Voxel {
  uint8_t x = 0;
  uint8_t y = 0;
  uint8_t z = 0;
  uint8_t colorIndex = 0;
  uint8_t normalIndex = 0;
  bool operator==(const Voxel&) const = default;
};

// One grid column (x, y) and its voxels, bottom up.
struct VxlSpan {
  int x = 0;
  int y = 0;
  std::vector<Voxel> voxels;
};

using Vec3 = std::array<float, 3>;

// A dense grid of (sizeX + 1) × (sizeY + 1) × (sizeZ + 1) cells indexed
// x + y·sx + z·sx·sy, holding a voxel or nothing.
class VoxelField {
 public:
  VoxelField(int sizeX, int sizeY, int sizeZ);
  // Logs a warning and ignores a voxel outside the grid.
  void add(const Voxel& voxel);
  const Voxel* get(int x, int y, int z) const;
  int sx() const { return sx_; }
  int sy() const { return sy_; }
  int sz() const { return sz_; }

 private:
  int sx_, sy_, sz_;
  std::vector<Voxel> cells_;
  std::vector<bool> filled_;
};

struct VxlSection {
  std::string name;
  int normalsMode = 4;
  Vec3 minBounds{};
  Vec3 maxBounds{};
  int sizeX = 0;
  int sizeY = 0;
  int sizeZ = 0;
  float hvaMultiplier = 1;
  Matrix4 transfMatrix = Matrix4::identity();
  std::vector<VxlSpan> spans;

  // maxBounds − minBounds per axis.
  Vec3 span() const;
  // span / size per axis; 1 where the size is 0.
  Vec3 scale() const;
  size_t voxelCount() const;
  std::vector<Voxel> getAllVoxels() const;
  VoxelField getVoxelField() const;
  std::span<const NormalVector> getNormals() const { return normalsTable(normalsMode); }
  // The matrix with its translation multiplied by hvaMultiplier × scale per axis.
  Matrix4 scaleHvaMatrix(const Matrix4& matrix) const;
};

struct VxlFile {
  // The most voxels one file may hold: every cell of the largest section grid.
  // Real models hold a few thousand; sections and columns that share span
  // tables could otherwise expand a small file to billions.
  static constexpr size_t kMaxVoxels = size_t{255} * 255 * 255;

  std::string filename;
  std::vector<VxlSection> sections;
  size_t voxelCount = 0;

  // Damaged files never throw: inconsistent headers and files past the voxel
  // budget give a file without sections, damaged spans stop early, all with warnings.
  static VxlFile fromVirtualFile(const VirtualFile& file);
  const VxlSection& getSection(size_t index) const { return sections.at(index); }
  // The first section of that name (compared case-insensitively, blanks trimmed), or null.
  const VxlSection* findSection(std::string_view name) const;
};

}  // namespace veldrun
