// The rendering tests' GL context: one offscreen context (EGL, Mesa's
// software renderer) for the whole test program. A test skips when no
// context can be made at all, unless VELDRUN_REQUIRE_GL is set (as the
// test script sets it), where that is a failure.
#pragma once

#include <gtest/gtest.h>

#include "engine/data/formats/bitmap/bitmap.h"
#include "engine/render/gl/device.h"

namespace veldrun::render::testing {

// GL objects a test keeps as members must be made in SetUp, after this
// class's SetUp made the context current (and only when it did).
class OffscreenGlTest : public ::testing::Test {
 protected:
  void SetUp() override;
  gl::Device& device();
};

// The RGBA pixel at (x, y) of a read-back picture.
struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};
Rgba pixelAt(const Bitmap& picture, int x, int y);
void PrintTo(const Rgba& color, std::ostream* out);

}  // namespace veldrun::render::testing
