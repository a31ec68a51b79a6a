// The demo's shroud file follows the engine's frame convention: 47 frames,
// frame 0 clear, frame 15 solid black, the others dark towards exactly the
// unexplored neighbours they stand for.
#include <gtest/gtest.h>

#include "demo/art/interface_painter.h"
#include "engine/data/formats/shp/shroud_frames.h"

namespace veldrun::demo {
namespace {

// The shroud palette's index at a point of the 60 × 30 canvas (0 transparent).
uint8_t indexAt(const ArtSheet& sheet, int frame, int x, int y) {
  const ArtFrame& f = sheet.picture(frame);
  if (x < f.x || y < f.y || x >= f.x + f.width || y >= f.y + f.height) return 0;
  return f.at(x - f.x, y - f.y);
}

// Clear (nothing drawn) or a grey close to white.
bool light(uint8_t index) {
  return index == 0 || index > 100;
}

TEST(DemoShroudArt, FramesDarkenTowardsTheirUnexploredNeighbours) {
  const ArtSheet sheet = paintShroud();
  ASSERT_EQ(sheet.pictureCount(), kShroudFrameCount);
  EXPECT_TRUE(sheet.picture(0).empty()) << "nothing unexplored around: nothing drawn";
  EXPECT_EQ(indexAt(sheet, kShroudSolidFrame, 30, 15), 1) << "solid black";
  // Just inside each edge of the diamond and at the centre.
  struct Probe {
    int x, y;
    int edge;  // the edge bit it lies by
  };
  const Probe probes[] = {{44, 8, 1}, {44, 22, 2}, {16, 22, 4}, {16, 8, 8}};
  for (int edge : {1, 2, 4, 8}) {
    for (const Probe& p : probes) {
      const uint8_t index = indexAt(sheet, edge, p.x, p.y);
      if (p.edge == edge) {
        EXPECT_TRUE(index >= 1 && index < 64) << "frame " << edge << " dark by its edge";
      } else {
        EXPECT_TRUE(light(index)) << "frame " << edge << " clear by edge " << p.edge;
      }
    }
    EXPECT_TRUE(light(indexAt(sheet, edge, 30, 15))) << "nearly clear half a cell in";
  }
  // A corner frame darkens its corner only: frame 34 is the (+1, +1) corner, the bottom one.
  EXPECT_FALSE(light(indexAt(sheet, 34, 30, 28)));
  EXPECT_TRUE(light(indexAt(sheet, 34, 30, 2)));
}

}  // namespace
}  // namespace veldrun::demo
