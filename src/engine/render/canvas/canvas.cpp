/*
 * Gathers 2D quads into a batch and draws them with a colour or a palette material. Rectangles
 * come in logical units, which scale and offset turn into pixels; clipping cuts the quads
 * themselves, in pixels. A draw call first selects its material and textures, which flushes the
 * batch if they changed, and then adds quads. Drawing belongs between begin, which sets the
 * projection and drops old clips, and end, which draws what is left.
 */
#include "engine/render/canvas/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl/pixel_projection.h"

namespace veldrun::render {

Rect intersect(const Rect& a, const Rect& b) {
  const float x = std::max(a.x, b.x);
  const float y = std::max(a.y, b.y);
  const float right = std::min(a.right(), b.right());
  const float bottom = std::min(a.bottom(), b.bottom());
  // Rectangles that merely touch count as empty: 0..10 and 10..20 meet at 10 with no width.
  if (right <= x || bottom <= y) return {x, y, 0, 0};
  return {x, y, right - x, bottom - y};
}

Canvas::Canvas(gl::Device& device, Fonts& fonts) : device_(device), fonts_(fonts) {}

void Canvas::begin(int width, int height, float scale, glm::vec2 offset) {
  width_ = width;
  height_ = height;
  scale_ = scale;
  offset_ = offset;
  projection_ = gl::pixelProjection(width, height);
  clips_.clear();
  texture_ = palette_ = nullptr;
  material_ = Material::Color;
}

void Canvas::end() {
  flush();
}

Rect Canvas::toPixels(const Rect& logical) const {
  return {logical.x * scale_ + offset_.x, logical.y * scale_ + offset_.y, logical.width * scale_,
          logical.height * scale_};
}

int Canvas::pixelSize(int logicalSize) const {
  // At scale 1.25 a size of 12 gives 15; the minimum of 1 keeps small scales from rounding a size
  // to 0.
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(logicalSize) * scale_)));
}

// Textures are kept as plain pointers until the next flush, so they must live that long.
void Canvas::use(Material material, const gl::Texture* texture, const gl::Texture* palette, int row) {
  if (material == material_ && texture == texture_ && palette == palette_ && row == paletteRow_) return;
  // Has to run before the fields change, because flush draws the gathered quads with the old ones.
  flush();
  material_ = material;
  texture_ = texture;
  palette_ = palette;
  paletteRow_ = row;
}

void Canvas::flush() {
  if (batch_.size() == 0) return;
  device_.apply({.blend = gl::BlendMode::Alpha});
  if (material_ == Material::Palette) {
    paletteMaterial_.use({.indexTexture = texture_,
                          .paletteTexture = palette_,
                          .transform = projection_,
                          .paletteRow = paletteRow_});
  } else {
    colorMaterial_.use({.texture = texture_, .transform = projection_});
  }
  batch_.flush(device_);
}

void Canvas::addQuad(Rect pixels, gl::UvRect uv, const glm::vec4& color) {
  if (!clips_.empty()) {
    const Rect cut = intersect(pixels, clips_.back());
    // Also keeps a quad of zero width or height from reaching the divisions below.
    if (cut.width <= 0 || cut.height <= 0) return;
    // The texture rectangle shrinks in proportion.
    const float du = (uv.u1 - uv.u0) / pixels.width, dv = (uv.v1 - uv.v0) / pixels.height;
    // A quad from 0 to 100 with u from 0 to 1, clipped to start at 25, has du = 0.01 and gets u0 =
    // 0.25.
    uv = {uv.u0 + (cut.x - pixels.x) * du, uv.v0 + (cut.y - pixels.y) * dv,
          uv.u0 + (cut.right() - pixels.x) * du, uv.v0 + (cut.bottom() - pixels.y) * dv};
    pixels = cut;
  }
  if (pixels.width <= 0 || pixels.height <= 0) return;
  batch_.add(gl::rectQuad(pixels.x, pixels.y, 0, pixels.width, pixels.height, uv,
                          {color.r, color.g, color.b, color.a}));
}

void Canvas::fillRect(const Rect& rect, const glm::vec4& color) {
  use(Material::Color, nullptr);
  addQuad(toPixels(rect), {}, color);
}

void Canvas::strokeRect(const Rect& rect, const glm::vec4& color, float thickness) {
  // At most half of each side, so opposite edges cannot overlap: a 10 by 4 rectangle with
  // thickness 3 gets 2.
  const float t = std::min({thickness, rect.width / 2, rect.height / 2});
  fillRect({rect.x, rect.y, rect.width, t}, color);
  fillRect({rect.x, rect.bottom() - t, rect.width, t}, color);
  // The sides leave out the corners, which a translucent colour would otherwise cover twice.
  fillRect({rect.x, rect.y + t, t, rect.height - 2 * t}, color);
  fillRect({rect.right() - t, rect.y + t, t, rect.height - 2 * t}, color);
}

void Canvas::drawImage(const gl::Texture& texture, const Rect& target, const glm::vec4& tint) {
  drawImage(texture, {0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())},
            target, tint);
}

void Canvas::drawImage(const gl::Texture& texture, const Rect& source, const Rect& target,
                       const glm::vec4& tint) {
  use(Material::Color, &texture);
  const float w = static_cast<float>(texture.width()), h = static_cast<float>(texture.height());
  // Texel positions become fractions of the texture: x = 64 in a width of 256 is 0.25.
  addQuad(toPixels(target), {source.x / w, source.y / h, source.right() / w, source.bottom() / h}, tint);
}

void Canvas::drawArt(const gl::Texture& indices, const gl::Texture& palette, const Rect& source,
                     const Rect& target, int paletteRow) {
  use(Material::Palette, &indices, &palette, paletteRow);
  const float w = static_cast<float>(indices.width()), h = static_cast<float>(indices.height());
  addQuad(toPixels(target), {source.x / w, source.y / h, source.right() / w, source.bottom() / h},
          glm::vec4(1));
}

void Canvas::drawText(std::string_view text, glm::vec2 at, int size, const glm::vec4& color,
                      FontStyle style) {
  // When the atlas starts over (thousands of glyphs later), text gathered
  // before in this frame shows wrong glyphs for this one frame.
  const TextLine line = fonts_.layout(text, pixelSize(size), style);
  // Follows the layout, which can change the atlas.
  use(Material::Color, &fonts_.atlas().texture());
  // Glyphs sit on whole pixels, so they stay as sharp as they were rasterised.
  const float x0 = std::round(at.x * scale_ + offset_.x), y0 = std::round(at.y * scale_ + offset_.y);
  const int side = fonts_.atlas().side();
  for (const PlacedGlyph& glyph : line.glyphs) {
    addQuad({x0 + static_cast<float>(glyph.x), y0 + static_cast<float>(glyph.y),
             static_cast<float>(glyph.rect.width), static_cast<float>(glyph.rect.height)},
            gl::pixelUvRect(glyph.rect.x, glyph.rect.y, glyph.rect.width, glyph.rect.height, side, side),
            color);
  }
}

float Canvas::measureText(std::string_view text, int size, FontStyle style) {
  // Measures at the rounded pixel size that drawText uses, then scales back: size 10 at scale 1.25
  // is measured at 13 pixels, not 12.5.
  return static_cast<float>(fonts_.layout(text, pixelSize(size), style).width) / scale_;
}

float Canvas::lineHeight(int size, FontStyle style) {
  return static_cast<float>(fonts_.lineHeight(pixelSize(size), style)) / scale_;
}

void Canvas::pushClip(const Rect& rect) {
  const Rect pixels = toPixels(rect);
  // Each entry is already cut by the ones below it, so addQuad needs only the top one, and a pop
  // restores the outer clip.
  clips_.push_back(clips_.empty() ? pixels : intersect(pixels, clips_.back()));
}

void Canvas::popClip() {
  // A pop without a matching push does nothing.
  if (!clips_.empty()) clips_.pop_back();
}

}  // namespace veldrun::render
