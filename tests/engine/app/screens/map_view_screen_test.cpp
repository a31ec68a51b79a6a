// The map viewer screen: Escape and Back lead back, other keys and the
// wheel go to what shows the map; the preview stand-in fits the map's
// picture into the viewer with its shape kept.
#include <gtest/gtest.h>

#include "engine/app/screens/map_view_screen.h"
#include "engine/render/canvas/canvas_fixture.h"

namespace veldrun::app {
namespace {

using render::testing::pixelAt;
using render::testing::Rgba;

class RecordingView final : public MapView {
 public:
  std::string kind() const override { return "recording"; }
  void draw(gui::DrawContext&, const gui::Rect&) override {}
  bool onWheel(float steps) override {
    wheel += steps;
    return true;
  }
  bool onKey(const gui::KeyPress& key) override {
    keys.push_back(key.key);
    return key.key == "Left";
  }
  float wheel = 0;
  std::vector<std::string> keys;
};

TEST(MapViewScreen, EscapeAndBackLeadBackAndTheRestGoesToTheView) {
  auto view = std::make_unique<RecordingView>();
  RecordingView& recorded = *view;
  int back = 0;
  MapViewScreen screen("ridgeway.map", "Ridgeway (2)", "Back", std::move(view), [&] { ++back; });
  std::unique_ptr<gui::Widget> built = screen.build({1024, 768});
  EXPECT_EQ(built->find("map-title")->text(), "Ridgeway (2)");
  EXPECT_EQ(built->find("map-view")->text(), "recording: ridgeway.map");
  EXPECT_TRUE(screen.onKey({.key = "Left"}));
  EXPECT_FALSE(screen.onKey({.key = "A"}));
  EXPECT_TRUE(built->find("map-view")->onWheel(2));
  EXPECT_TRUE(screen.onKey({.key = "Escape"}));
  built->find("back")->onClick();
  EXPECT_EQ(recorded.keys, (std::vector<std::string>{"Left", "A"}));
  EXPECT_EQ(recorded.wheel, 2);
  EXPECT_EQ(back, 2);
}

class MapPreviewViewTest : public render::testing::CanvasGlTest {};

TEST_F(MapPreviewViewTest, FitsThePreviewIntoTheViewer) {
  // 4 x 2: wider than tall, so it fills the width and is centred down the middle.
  Bitmap picture(4, 2, PixelFormat::Rgb);
  for (uint8_t& byte : picture.data()) byte = 0;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) picture.pixel(x, y)[1] = 200;
  MapPreviewView view(std::make_shared<render::gl::Texture>(render::gl::Texture::fromBitmap(picture)),
                      "none");
  const gui::Theme theme;
  const Bitmap out = drawn(100, 100, [&](render::Canvas& canvas) {
    gui::DrawContext context{canvas, theme};
    view.draw(context, {0, 0, 100, 100});
  });
  EXPECT_EQ(pixelAt(out, 50, 50), (Rgba{0, 200, 0, 255}));
  EXPECT_EQ(pixelAt(out, 0, 26), (Rgba{0, 200, 0, 255}));
  EXPECT_EQ(pixelAt(out, 50, 20), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(pixelAt(out, 50, 80), (Rgba{0, 0, 0, 255}));
}

}  // namespace
}  // namespace veldrun::app
