// The logical size the interface is laid out in, and how it is scaled and
// letterboxed into windows of every shape.
#include <gtest/gtest.h>

#include "engine/gui/layout/viewport.h"

namespace veldrun::gui {
namespace {

// Feeds window sizes, requested sizes and configured sizes to computeViewport and compares each
// part of the result with literal values. The table test pins down how the logical size is chosen
// and then fitted into the window. The second test takes the first row's viewport and converts
// points through it in both directions, so it relies on the same scale and offset.
struct Case {
  const char* what;
  ViewportRequest request;
  Viewport expected;
};

TEST(Viewport, ScalesTheLogicalSizeToFitAndCentresIt) {
  const Size configured{1024, 768};
  // The scale is the smaller of the two window-to-logical ratios, and the space left over is
  // halved into the offset. For full HD that is min(1920/1024, 1080/768) = 1.40625, so the display
  // is 1440 wide and (1920 - 1440) / 2 = 240 is left on each side. Display sides are rounded and
  // never fall below one pixel here: 1080 * 1921/1920 = 1080.56 gives 1081, and the empty window
  // still gives 1 x 1.
  const Case cases[] = {
      {"full HD: pillarboxed, scaled up",
       {.available = {1920, 1080}, .preferred = {}, .configured = configured},
       {.logical = {1024, 768}, .display = {1440, 1080}, .scale = 1.40625f, .offsetX = 240, .offsetY = 0}},
      {"720p: scaled down",
       {.available = {1280, 720}, .preferred = {}, .configured = configured},
       {.logical = {1024, 768}, .display = {960, 720}, .scale = 0.9375f, .offsetX = 160, .offsetY = 0}},
      {"tall: letterboxed",
       {.available = {1024, 1000}, .preferred = {}, .configured = configured},
       {.logical = {1024, 768}, .display = {1024, 768}, .scale = 1, .offsetX = 0, .offsetY = 116}},
      {"no configuration: 1024 x 768",
       {.available = {1024, 768}, .preferred = {}, .configured = {0, 0}, .configLoaded = false},
       {.logical = {1024, 768}, .display = {1024, 768}, .scale = 1, .offsetX = 0, .offsetY = 0}},
      {"configuration without a size: the minimum",
       {.available = {1600, 1200}, .preferred = {}, .configured = {0, 0}},
       {.logical = {800, 600}, .display = {1600, 1200}, .scale = 2, .offsetX = 0, .offsetY = 0}},
      {"an odd requested size becomes even",
       {.available = {1921, 1081}, .preferred = Size{1921, 1081}, .configured = configured},
       {.logical = {1920, 1080},
        .display = {1921, 1081},
        .scale = 1921.0f / 1920,
        .offsetX = 0,
        .offsetY = 0}},
      {"a small requested size is raised to the minimum",
       {.available = {800, 600}, .preferred = Size{320, 200}, .configured = configured},
       {.logical = {800, 600}, .display = {800, 600}, .scale = 1, .offsetX = 0, .offsetY = 0}},
      {"more than GL draws: shrunk, shape kept",
       {.available = {1024, 768}, .preferred = Size{8192, 6144}, .configured = configured, .maxSide = 4096},
       {.logical = {4096, 3072}, .display = {1024, 768}, .scale = 0.25f, .offsetX = 0, .offsetY = 0}},
      {"a window of one pixel",
       {.available = {0, 0}, .preferred = {}, .configured = configured},
       {.logical = {1024, 768}, .display = {1, 1}, .scale = 1.0f / 1024, .offsetX = 0, .offsetY = 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Viewport viewport = computeViewport(c.request);
    EXPECT_EQ(viewport.logical, c.expected.logical);
    EXPECT_EQ(viewport.display, c.expected.display);
    // Ratios such as 1921/1920 have no exact float value, so the scale is compared with a
    // tolerance; sizes and offsets must match exactly.
    EXPECT_FLOAT_EQ(viewport.scale, c.expected.scale);
    EXPECT_EQ(viewport.offsetX, c.expected.offsetX);
    EXPECT_EQ(viewport.offsetY, c.expected.offsetY);
  }
}

TEST(Viewport, WindowPixelsAndLogicalPointsConvertBothWays) {
  const Viewport viewport =
      computeViewport({.available = {1920, 1080}, .preferred = {}, .configured = {1024, 768}});
  EXPECT_FLOAT_EQ(viewport.toLogicalX(240), 0);
  EXPECT_FLOAT_EQ(viewport.toLogicalX(240 + 1440), 1024);
  EXPECT_FLOAT_EQ(viewport.toLogicalY(540), 384);
  // To the window: scale first, then add the offset, so 512 * 1.40625 + 240 = 960. The way back
  // subtracts the offset before dividing.
  EXPECT_EQ(viewport.toWindowX(512), 240 + 720);
  EXPECT_EQ(viewport.toWindowY(384), 540);
  EXPECT_LT(viewport.toLogicalX(100), 0);  // a bar lies outside the interface
}

}  // namespace
}  // namespace veldrun::gui
