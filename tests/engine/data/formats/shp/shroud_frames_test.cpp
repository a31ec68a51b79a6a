// The shroud file's frames: the unexplored neighbours of a cell pick one of
// 47 frames, and every frame stands for exactly the neighbours that pick it.
#include <gtest/gtest.h>

#include "engine/data/formats/shp/shroud_frames.h"

namespace veldrun {
namespace {

TEST(ShroudFrames, NeighboursPickTheirFrame) {
  struct Case {
    const char* what;
    int edges;
    int corners;
    int frame;
  };
  const Case cases[] = {
      {"nothing unexplored", 0, 0, 0},
      {"the +x edge", 2, 0, 2},
      {"every edge", 15, 15, 15},
      {"only the (+1, +1) corner", 0, 8, 34},
      {"the (0, -1) edge and the (+1, +1) corner", 1, 8, 16},
      {"an edge with the corners it darkens anyway", 1, 5, 1},
      {"every corner alone", 0, 15, 46},
      {"two edges and the corner between the others", 3, 2, 18},
  };
  for (const Case& c : cases) EXPECT_EQ(shroudFrameFor(c.edges, c.corners), c.frame) << c.what;
}

TEST(ShroudFrames, EveryFrameStandsForTheNeighboursThatPickIt) {
  for (int frame = 0; frame < kShroudFrameCount; ++frame) {
    const ShroudNeighbours n = shroudFrameNeighbours(frame);
    EXPECT_EQ(shroudFrameFor(n.edges, n.corners), frame) << frame;
  }
}

}  // namespace
}  // namespace veldrun
