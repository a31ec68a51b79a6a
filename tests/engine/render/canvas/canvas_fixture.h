// A 2D canvas on the tests' offscreen context, and the picture of what it drew.
#pragma once

#include <functional>
#include <optional>

#include "engine/render/canvas/canvas.h"
#include "engine/render/gl/render_target.h"
#include "engine/render/offscreen_gl.h"

namespace veldrun::render::testing {

class CanvasGlTest : public OffscreenGlTest {
 protected:
  void SetUp() override {
    OffscreenGlTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    fonts_.emplace(systemFontFiles());
    canvas_.emplace(device(), *fonts_);
  }

  Canvas& canvas() { return *canvas_; }

  // Draws with `draw` on a width × height target cleared to black (logical
  // units scaled and offset as given) and reads it back.
  Bitmap drawn(int width, int height, const std::function<void(Canvas&)>& draw, float scale = 1,
               glm::vec2 offset = {}) {
    gl::RenderTarget target(width, height);
    target.bind();
    device().clear({0, 0, 0, 1});
    canvas_->begin(width, height, scale, offset);
    draw(*canvas_);
    canvas_->end();
    return target.readPixels();
  }

 private:
  std::optional<Fonts> fonts_;
  std::optional<Canvas> canvas_;
};

}  // namespace veldrun::render::testing
