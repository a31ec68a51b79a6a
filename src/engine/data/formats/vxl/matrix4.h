// Matrix4: the 4 × 4 affine transforms of voxel sections (VXL tailers, HVA
// frames), row-major; files store the first three rows.
#pragma once

#include <array>

#include "engine/data/data_stream.h"

namespace veldrun {

struct Matrix4 {
  std::array<float, 16> values = identity().values;

  static constexpr Matrix4 identity() { return Matrix4{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }
  float& at(int row, int column) { return values[static_cast<size_t>(row * 4 + column)]; }
  float at(int row, int column) const { return values[static_cast<size_t>(row * 4 + column)]; }
  bool operator==(const Matrix4&) const = default;
};

// Twelve floats, three rows of four; the fourth row is (0, 0, 0, 1).
Matrix4 readMatrix3x4(DataStream& stream);
void writeMatrix3x4(DataStream& stream, const Matrix4& matrix);

}  // namespace veldrun
