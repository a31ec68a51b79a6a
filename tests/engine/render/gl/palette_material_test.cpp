// The palette material draws game art as the game shows it: each index
// looked up in its palette row, index 0 see-through, then lit and faded;
// house colours change nothing but their sixteen entries.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/data/formats/palette/palette.h"
#include "engine/render/gl/materials.h"
#include "engine/render/gl/palette_textures.h"
#include "engine/render/gl/pixel_projection.h"
#include "engine/render/gl/quad_mesh.h"
#include "engine/render/gl/render_target.h"
#include "engine/render/offscreen_gl.h"

namespace veldrun::render::gl {
namespace {

using testing::pixelAt;
using testing::Rgba;

// Entry i is (i, 255 − i, i / 2): every entry tells which index it is.
Palette rampPalette() {
  std::vector<Color> colors;
  for (int i = 0; i < 256; ++i) colors.push_back(Color::fromRgb(i, 255 - i, i / 2));
  return Palette::fromColors(colors);
}

// A 256 × 1 picture holding every index once, left to right.
Bitmap everyIndex() {
  Bitmap strip(256, 1, PixelFormat::Indexed);
  for (int i = 0; i < 256; ++i) strip.data()[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  return strip;
}

// The material sits in an optional because gtest constructs the fixture before SetUp runs, when no
// GL context is current yet. It stays empty when the base class skips or fails.
class PaletteMaterialTest : public testing::OffscreenGlTest {
 protected:
  void SetUp() override {
    OffscreenGlTest::SetUp();
    // gtest runs no test body after a skip or a fatal failure in SetUp, so draw() can dereference
    // material_ without a check of its own.
    if (!IsSkipped() && !HasFailure()) material_.emplace();
  }

  // Draws `picture` 1:1 at the top-left of a cleared 256 × 4 target.
  Bitmap draw(const Bitmap& picture, PaletteDraw params,
              const std::array<float, 4>& multiplier = {1, 1, 1, 1}, float paletteRow = -1) {
    // Four rows for pictures one pixel high leave rows 1 to 3 untouched, so a test can check there
    // that nothing spilled below the picture.
    RenderTarget target(256, 4);
    target.bind();
    // Opaque blue is the background, so a pixel that was discarded or fully transparent reads back
    // as (0, 0, 255, 255).
    device().clear({0, 0, 1, 1});
    device().apply({.blend = BlendMode::Alpha});
    const Texture indices = Texture::fromBitmap(picture);
    // params is this call's own copy, so pointing it at the local texture does not reach the
    // caller. The texture has to live until mesh.draw has run.
    params.indexTexture = &indices;
    params.transform = pixelProjection(target.width(), target.height());
    material_->use(params);
    QuadMesh mesh(1);
    // The multiplier and the palette row travel with the quad's vertices, while the other shading
    // values come from params. The default row of -1 leaves the choice to the material.
    mesh.set(0, rectQuad(0, 0, 0, static_cast<float>(picture.width()), static_cast<float>(picture.height()),
                         {0, 0, 1, 1}, multiplier, paletteRow));
    mesh.draw(device());
    return target.readPixels();
  }

  std::optional<PaletteMaterial> material_;
  PaletteTextures palettes_;
};

TEST_F(PaletteMaterialTest, LooksUpEveryIndexAndLeavesIndexZeroSeeThrough) {
  const Palette palette = rampPalette();
  const Bitmap out = draw(everyIndex(), {.paletteTexture = &palettes_.get(palette)});
  EXPECT_EQ(pixelAt(out, 0, 0), (Rgba{0, 0, 255, 255})) << "index 0 shows the background";
  // The match is exact, with no tolerance: plain lookup must return the palette's bytes unchanged.
  // Index 31, for example, gives (31, 224, 15), the blue being 31 / 2 rounded down.
  for (int i : {1, 2, 16, 31, 128, 255}) EXPECT_EQ(pixelAt(out, i, 0), (Rgba{i, 255 - i, i / 2, 255})) << i;
  EXPECT_EQ(pixelAt(out, 5, 1), (Rgba{0, 0, 255, 255})) << "nothing drawn below the picture";
}

TEST_F(PaletteMaterialTest, HouseColourRemapChangesOnlyItsSixteenEntries) {
  const Palette plain = rampPalette();
  Palette remapped = plain.clone();
  // A remap to white yields greys, and no ramp entry is grey because i = 255 − i has no whole
  // solution. A grey can therefore not coincide with the colour it replaces and hide a change.
  remapped.remap(Color::fromRgb(255, 255, 255));
  const Bitmap before = draw(everyIndex(), {.paletteTexture = &palettes_.get(plain)});
  const Bitmap after = draw(everyIndex(), {.paletteTexture = &palettes_.get(remapped)});
  for (int i = 0; i < 256; ++i) {
    const bool remapRange = i >= Palette::REMAP_START_IDX && i < Palette::REMAP_START_IDX + 16;
    // Both directions are checked at once: an index inside the range must differ, and one outside
    // it must be identical, including index 0, which shows the background in both pictures.
    EXPECT_EQ(pixelAt(before, i, 0) != pixelAt(after, i, 0), remapRange) << "index " << i;
  }
  // The remapped entries run from light to dark: white comes out as 252 at index 16 and as 32 at
  // index 31.
  EXPECT_EQ(pixelAt(after, 16, 0), (Rgba{252, 252, 252, 255}));
  EXPECT_EQ(pixelAt(after, 31, 0), (Rgba{32, 32, 32, 255}));
}

TEST_F(PaletteMaterialTest, RowOpacityLightAndMultiplierShadeAsTheArtExpects) {
  const Palette ramp = rampPalette();
  Palette grey = Palette::fromColors(std::vector<Color>(256, Color::fromRgb(100, 100, 100)));
  // The order of the stack gives the row numbers: the ramp is row 0 and the grey row 1. Index 200
  // reads (200, 55, 100) from the first and (100, 100, 100) from the second, so the result tells
  // which row was used.
  const Palette* stack[] = {&ramp, &grey};
  const Texture& rows = palettes_.get(stack);
  Bitmap picture(1, 1, PixelFormat::Indexed);
  picture.data()[0] = 200;
  struct Case {
    const char* what;
    int materialRow;
    // A value of -1 defers to materialRow, and row 0 already counts as a choice that overrides it.
    float vertexRow;
    glm::vec3 extraLight;
    std::array<float, 4> multiplier;
    float opacity;
    Rgba expected;
  };
  // Extra light is scaled by the colour before it is added: 100 + 100 × 0.5 = 150 in red, and 100
  // − 100 = 0 in blue. The multiplier may exceed 1, so green reaches 100 × 3 = 300 and is cut to
  // 255. At opacity 0.4 the pixel is dropped whole; a straight blend would have left about (40,
  // 40, 193).
  const Case cases[] = {
      {"row of the material", 1, -1, {0, 0, 0}, {1, 1, 1, 1}, 1, {100, 100, 100, 255}},
      {"the vertex's row wins", 1, 0, {0, 0, 0}, {1, 1, 1, 1}, 1, {200, 55, 100, 255}},
      {"extra light adds colour x light", 1, -1, {0.5f, 0, -1}, {1, 1, 1, 1}, 1, {150, 100, 0, 255}},
      {"the multiplier lights past 1, clamped", 1, -1, {0, 0, 0}, {1.5f, 3, 0.5f, 1}, 1, {150, 255, 50, 255}},
      {"a zero alpha multiplier hides it", 1, -1, {0, 0, 0}, {1, 1, 1, 0}, 1, {0, 0, 255, 255}},
      {"opacity below the alpha test hides it", 1, -1, {0, 0, 0}, {1, 1, 1, 1}, 0.4f, {0, 0, 255, 255}},
  };
  for (const Case& c : cases) {
    const Bitmap out = draw(picture,
                            {.paletteTexture = &rows,
                             .paletteRow = c.materialRow,
                             .extraLight = c.extraLight,
                             .opacity = c.opacity},
                            c.multiplier, c.vertexRow);
    const Rgba got = pixelAt(out, 0, 0);
    // Shading is done in floating point and stored in 8 bits, so a channel may land one step away
    // from the expected value.
    EXPECT_NEAR(got.r, c.expected.r, 1) << c.what;
    EXPECT_NEAR(got.g, c.expected.g, 1) << c.what;
    EXPECT_NEAR(got.b, c.expected.b, 1) << c.what;
  }
}

TEST_F(PaletteMaterialTest, EqualPalettesShareOneTextureAndARemappedCloneGetsItsOwn) {
  const Palette a = rampPalette();
  const Palette b = rampPalette();
  Palette c = a.clone();
  c.remap(Color::fromRgb(255, 0, 0));
  // Comparing addresses shows that the lookup goes by the colours: a and b are separate objects
  // with equal entries, yet they get the same texture.
  EXPECT_EQ(&palettes_.get(a), &palettes_.get(b));
  EXPECT_NE(&palettes_.get(a), &palettes_.get(c));
  const Palette* stack[] = {&a, &c};
  EXPECT_EQ(palettes_.get(stack).height(), 2);
  // Five lookups leave three textures: one shared by a and b, one for c, and one for the two-row
  // stack, which is kept apart from the single palettes it is made of.
  EXPECT_EQ(palettes_.size(), 3u);
  palettes_.clear();
  EXPECT_EQ(palettes_.size(), 0u);
}

}  // namespace
}  // namespace veldrun::render::gl
