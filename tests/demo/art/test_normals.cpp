/*
 * Computes a fixed table of unit vectors on the first call and serves later calls from the same
 * static storage.
 */
#include "test_normals.h"

#include <cmath>
#include <vector>

namespace veldrun::demo {

NormalTable testNormals() {
  static const std::vector<std::array<float, 3>> kTable = [] {
    std::vector<std::array<float, 3>> table;
    for (int z = -1; z <= 1; ++z) {
      for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
          // The zero vector has no direction; dividing by its length of 0 would store NaN.
          if (x == 0 && y == 0 && z == 0) continue;
          const float length = std::sqrt(static_cast<float>(x * x + y * y + z * z));
          table.push_back({x / length, y / length, z / length});
        }
      }
    }
    return table;
  }();
  return kTable;
}

}  // namespace veldrun::demo
