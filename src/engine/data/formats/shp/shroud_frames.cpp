/*
 * Maps sets of unexplored neighbours to shroud frames and back through constant tables that both
 * directions share. Frames 0..15 equal their edge bits, 16..31 come from kMixedFrames and 32..46
 * from kCornerFrames, so a changed entry alters both lookups together.
 */
#include "engine/data/formats/shp/shroud_frames.h"

#include <array>
#include <string>

namespace veldrun {

namespace {

// The corners each edge value darkens already.
constexpr std::array<int, 16> kImpliedCorners = {0, 5, 12, 13, 10, 15, 14, 15, 3, 7, 15, 15, 11, 15, 15, 15};
// Corner bits → frame, for cells with no unexplored edge (index 0 unused).
constexpr std::array<int, 16> kCornerFrames = {0, 32, 35, 39, 33, 36, 45, 43, 34, 44, 38, 42, 37, 40, 41, 46};

// `corners` holds just the corners that `edges` does not darken itself.
struct Mixed {
  int edges;
  int corners;
  int frame;
};
constexpr std::array<Mixed, 16> kMixedFrames = {{{1, 8, 16},
                                                 {2, 2, 17},
                                                 {3, 2, 18},
                                                 {4, 1, 19},
                                                 {6, 1, 20},
                                                 {8, 4, 21},
                                                 {9, 8, 22},
                                                 {12, 4, 23},
                                                 {1, 2, 24},
                                                 {2, 1, 25},
                                                 {4, 4, 26},
                                                 {8, 8, 27},
                                                 {1, 10, 28},
                                                 {2, 3, 29},
                                                 {4, 5, 30},
                                                 {8, 12, 31}}};

}  // namespace

int shroudFrameFor(int edges, int corners) {
  edges &= 15;
  corners &= 15;
  if (corners == 0) return edges;
  if (edges == 0) return kCornerFrames[static_cast<size_t>(corners)];
  // With edges 1 and corners 13, edge 1 implies corners 5, which leaves 8 and so frame 16.
  const int remaining = corners & ~kImpliedCorners[static_cast<size_t>(edges)];
  if (remaining == 0) return edges;
  for (const Mixed& m : kMixedFrames) {
    if (m.edges == edges && m.corners == remaining) return m.frame;
  }
  // kMixedFrames covers each remainder that kImpliedCorners can leave, so this is reached only
  // when the two tables disagree.
  throw ShroudFrameError("Missing mapped corner frame number for cornerValue \"" + std::to_string(remaining) +
                         "\",edgeFrameNo=" + std::to_string(edges));
}

ShroudNeighbours shroudFrameNeighbours(int frame) {
  if (frame >= 0 && frame < 16) return {frame, kImpliedCorners[static_cast<size_t>(frame)]};
  for (const Mixed& m : kMixedFrames) {
    // Adds the edges' own corners back: frame 16 gives edges 1 and corners 8 | 5 = 13.
    if (m.frame == frame) return {m.edges, m.corners | kImpliedCorners[static_cast<size_t>(m.edges)]};
  }
  // Starts at 1 because entry 0 is a placeholder equal to frame 0.
  for (int corners = 1; corners < 16; ++corners) {
    if (kCornerFrames[static_cast<size_t>(corners)] == frame) return {0, corners};
  }
  // Other frame numbers give the same empty result as frame 0.
  return {};
}

}  // namespace veldrun
