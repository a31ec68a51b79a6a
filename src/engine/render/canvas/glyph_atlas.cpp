/*
 * Packs glyph bitmaps left to right along shelves; a shelf is as tall as its tallest glyph, and
 * space is won back only by clearing everything.
 */
#include "engine/render/canvas/glyph_atlas.h"

namespace veldrun::render {

namespace {

constexpr int kPadding = 1;

}  // namespace

GlyphAtlas::GlyphAtlas(int side)
    : texture_(side, side, gl::TextureFormat::Rgba8, gl::TextureFilter::Linear) {}

std::optional<AtlasRect> GlyphAtlas::add(const unsigned char* coverage, int width, int height, int pitch) {
  const int side = texture_.width();
  if (width + 2 * kPadding > side || height + 2 * kPadding > side) return std::nullopt;
  if (shelfX_ + width + 2 * kPadding > side) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + height + 2 * kPadding > side) return std::nullopt;
  // The padding lies inside the slot: a 10 × 12 glyph in an empty atlas lands at (1, 1), and the
  // next slot starts at x 12 on a shelf 14 high.
  const AtlasRect rect{shelfX_ + kPadding, shelfY_ + kPadding, width, height};
  shelfX_ += width + 2 * kPadding;
  shelfHeight_ = std::max(shelfHeight_, height + 2 * kPadding);
  // An empty bitmap has no pixels to upload.
  if (width == 0 || height == 0) return rect;
  Bitmap pixels(width, height, PixelFormat::Rgba);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* out = pixels.pixel(x, y);
      out[0] = out[1] = out[2] = 255;
      out[3] = coverage[static_cast<size_t>(y) * pitch + x];
    }
  }
  texture_.update(rect.x, rect.y, pixels);
  return rect;
}

void GlyphAtlas::clear() {
  shelfX_ = shelfY_ = shelfHeight_ = 0;
}

}  // namespace veldrun::render
