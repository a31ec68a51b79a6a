// The 47 frames of the shroud's SHP file ("shroud.shp"): which unexplored
// neighbours of an explored cell each frame darkens towards. Edges are the
// neighbours in shroud coordinates (0, −1) → 1, (+1, 0) → 2, (0, +1) → 4,
// (−1, 0) → 8; corners the diagonal ones (−1, −1) → 1, (−1, +1) → 2,
// (+1, −1) → 4, (+1, +1) → 8. Frame 15 is also the frame of an unexplored
// cell itself (solid).
#pragma once

#include "common/error.h"

namespace veldrun {

inline constexpr int kShroudFrameCount = 47;
inline constexpr int kShroudSolidFrame = 15;

VELDRUN_DEFINE_ERROR(ShroudFrameError, Error, "Missing mapped corner frame number");

// The frame for these unexplored neighbours (each 0..15). Corners an edge
// already darkens are ignored.
int shroudFrameFor(int edges, int corners);

struct ShroudNeighbours {
  int edges = 0;
  int corners = 0;  // every corner the frame darkens, those of its edges included
};
// What frame 0..46 stands for.
ShroudNeighbours shroudFrameNeighbours(int frame);

}  // namespace veldrun
