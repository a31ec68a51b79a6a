// The ramp types of TMP cells: how many height levels above the cell's own
// height each of its four corners lies.
#pragma once

#include <array>

namespace veldrun {

// Corners in the order left (rx, ry + 1), top (rx, ry), right (rx + 1, ry),
// bottom (rx + 1, ry + 1). Types outside 0..20 are flat.
std::array<int, 4> rampCorners(int rampType);

}  // namespace veldrun
