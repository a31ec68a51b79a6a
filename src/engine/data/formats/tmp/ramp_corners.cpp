/*
 * Looks up corner heights in a constant table indexed by ramp type: type 13 gives left 1, top 0,
 * right 1 and bottom 2.
 */
#include "engine/data/formats/tmp/ramp_corners.h"

#include <cstddef>

namespace veldrun {

std::array<int, 4> rampCorners(int rampType) {
  static constexpr std::array<std::array<int, 4>, 21> kCorners = {{
      {0, 0, 0, 0}, {0, 0, 1, 1}, {1, 0, 0, 1}, {1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 0, 1}, {1, 0, 0, 0},
      {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 0}, {0, 1, 1, 1}, {1, 0, 1, 2},
      {2, 1, 0, 1}, {1, 2, 1, 0}, {0, 1, 2, 1}, {1, 0, 1, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}, {0, 1, 0, 1},
  }};
  // Keeps the index below within the table's 21 rows.
  if (rampType < 0 || rampType > 20) return kCorners[0];
  return kCorners[static_cast<size_t>(rampType)];
}

}  // namespace veldrun
