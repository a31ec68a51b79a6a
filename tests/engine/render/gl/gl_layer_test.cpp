// The GL layer's pieces: an offscreen target reads back top row first,
// batches and instances draw many quads in one call, and faults (a shader
// that does not compile, a picture that does not fit) are errors, not
// silent corruption.
#include <gtest/gtest.h>

#include <optional>

#include "engine/render/gl/buffer.h"
#include "engine/render/gl/materials.h"
#include "engine/render/gl/pixel_projection.h"
#include "engine/render/gl/quad_mesh.h"
#include "engine/render/gl/render_error.h"
#include "engine/render/gl/render_target.h"
#include "engine/render/offscreen_gl.h"

namespace veldrun::render::gl {
namespace {

using testing::pixelAt;
using testing::Rgba;

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};

// Gives each test a colour material on the offscreen context. The material is optional because it
// can only be created once the base SetUp has made a context, and it stays empty when that was
// skipped or failed.
class GlLayerTest : public testing::OffscreenGlTest {
 protected:
  void SetUp() override {
    OffscreenGlTest::SetUp();
    if (!IsSkipped() && !HasFailure()) colors_.emplace();
  }

  // A 40 × 20 target cleared to black, with the colour material bound for pixels.
  RenderTarget start() {
    RenderTarget target(40, 20);
    target.bind();
    device().clear({0, 0, 0, 1});
    device().apply({});
    colors_->use({.transform = pixelProjection(target.width(), target.height())});
    // Comes last so that the draw counts in the tests start from zero. The target stays bound on
    // return, and the caller must keep it alive while drawing.
    device().resetStats();
    return target;
  }

  std::optional<ColorMaterial> colors_;
};

TEST_F(GlLayerTest, OffscreenTargetReadsBackTopRowFirst) {
  RenderTarget target = start();
  QuadBatch batch;
  // Covers rows 0 to 4 at the top only, so a picture read back upside down would show red at the
  // bottom instead.
  batch.add(rectQuad(0, 0, 0, 40, 5, {}, {1, 0, 0, 1}));
  batch.flush(device());
  const Bitmap out = target.readPixels();
  ASSERT_EQ(out.width(), 40);
  ASSERT_EQ(out.height(), 20);
  EXPECT_EQ(pixelAt(out, 0, 0), kRed);
  EXPECT_EQ(pixelAt(out, 39, 4), kRed);
  EXPECT_EQ(pixelAt(out, 0, 5), kBlack);
  EXPECT_EQ(pixelAt(out, 39, 19), kBlack);
}

TEST_F(GlLayerTest, ABatchOfQuadsIsOneDrawAndStartsOverAfterIt) {
  RenderTarget target = start();
  QuadBatch batch;
  // The quads start at x = 0, 2, ... 38, five on each spot, with a one-pixel gap between spots.
  // That is why pixel 2 is red and pixel 3 black, and 100 quads give 200 triangles.
  for (int i = 0; i < 100; ++i)
    batch.add(rectQuad(static_cast<float>(i % 20) * 2, 0, 0, 1, 1, {}, {1, 0, 0, 1}));
  batch.flush(device());
  EXPECT_EQ(device().stats().drawCalls, 1u);
  EXPECT_EQ(device().stats().triangles, 200u);
  EXPECT_EQ(batch.size(), 0u);
  // A batch can be filled again after a flush; the second flush is a second draw call.
  batch.add(rectQuad(0, 10, 0, 1, 1, {}, {0, 1, 0, 1}));
  batch.flush(device());
  const Bitmap out = target.readPixels();
  EXPECT_EQ(pixelAt(out, 2, 0), kRed);
  EXPECT_EQ(pixelAt(out, 3, 0), kBlack);
  EXPECT_EQ(pixelAt(out, 0, 10), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(device().stats().drawCalls, 2u);
}

TEST_F(GlLayerTest, OneQuadDrawnAtEveryInstanceOffsetInOneCall) {
  RenderTarget target = start();
  QuadMesh mesh(1);
  mesh.set(0, rectQuad(0, 0, 0, 2, 2, {}, {1, 0, 0, 1}));
  // Three offsets of x, y and z, one for each instance. Three floats of 4 bytes explain the stride
  // of 12 below.
  const float offsets[] = {0, 0, 0, 10, 0, 0, 20, 10, 0};
  Buffer instances(BufferTarget::Vertex);
  instances.upload(std::span<const float>(offsets), BufferUsage::Static);
  const VertexAttribute offset[] = {
      {.location = sprite_input::kInstanceOffset, .components = 3, .stride = 12, .perInstance = true}};
  mesh.vertexArray().attach(instances, offset);
  mesh.draw(device());  // uploads the quad
  // The plain draw above also counted and left pixels behind. Resetting the counters and clearing
  // the target leaves only the instanced call to be measured.
  device().resetStats();
  target.bind();
  device().clear({0, 0, 0, 1});
  // Six indices are the two triangles of one quad, drawn for three instances.
  device().draw(mesh.vertexArray(), Primitive::Triangles, 6, 0, 3);
  EXPECT_EQ(device().stats().drawCalls, 1u);
  const Bitmap out = target.readPixels();
  for (auto [x, y] : {std::pair{1, 1}, {11, 1}, {21, 11}})
    EXPECT_EQ(pixelAt(out, x, y), kRed) << x << "," << y;
  EXPECT_EQ(pixelAt(out, 5, 1), kBlack);
}

TEST_F(GlLayerTest, RewritingOneSlotChangesOnlyThatQuad) {
  RenderTarget target = start();
  QuadMesh mesh(3);
  for (size_t i = 0; i < 3; ++i)
    mesh.set(i, rectQuad(static_cast<float>(i) * 10, 0, 0, 5, 5, {}, {1, 0, 0, 1}));
  mesh.draw(device());
  // Sets green on all four vertices of the middle quad, turning red into yellow. The mesh was
  // already drawn once, so the next draw has to pick up the change, and the clear before it keeps
  // old pixels from standing in for new ones.
  mesh.edit(1)[0].g = mesh.edit(1)[1].g = mesh.edit(1)[2].g = mesh.edit(1)[3].g = 1;
  target.bind();
  device().clear({0, 0, 0, 1});
  mesh.draw(device());
  const Bitmap out = target.readPixels();
  EXPECT_EQ(pixelAt(out, 2, 2), kRed);
  EXPECT_EQ(pixelAt(out, 12, 2), (Rgba{255, 255, 0, 255}));
  EXPECT_EQ(pixelAt(out, 22, 2), kRed);
}

TEST_F(GlLayerTest, FaultsAreErrors) {
  EXPECT_THROW(ShaderProgram("a broken program", "#version 330 core\nvoid main() { nonsense; }", "x"),
               RenderError);
  Texture small(4, 4, TextureFormat::Index8);
  // Starting at 2, a 4-pixel picture would end at 6 in a texture of 4. The next update fits but
  // has the wrong pixel format.
  EXPECT_THROW(small.update(2, 2, Bitmap(4, 4, PixelFormat::Indexed)), RenderError);
  EXPECT_THROW(small.update(0, 0, Bitmap(2, 2, PixelFormat::Rgba)), RenderError);
  EXPECT_THROW(Texture(0, 4, TextureFormat::Rgba8), RenderError);
  Buffer buffer(BufferTarget::Vertex);
  const float four[] = {1, 2, 3, 4};
  buffer.upload(std::span<const float>(four), BufferUsage::Static);
  // Writing two floats from position 3 would end at 5, past the four that were uploaded.
  EXPECT_THROW(buffer.update(3, std::span<const float>(four).first(2)), RenderError);
  PaletteMaterial palette;
  EXPECT_THROW(palette.use({.indexTexture = nullptr}), RenderError);
}

}  // namespace
}  // namespace veldrun::render::gl
