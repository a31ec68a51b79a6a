// 2D textures: single-channel palette indices (the index texture of game
// art) or RGBA colours (palette rows, pictures made on the CPU). Rows are
// stored top row first, so v = 0 is the picture's top edge.
#pragma once

#include "engine/data/formats/bitmap/bitmap.h"
#include "engine/render/gl/gl_handle.h"

namespace veldrun::render::gl {

enum class TextureFormat { Index8, Rgba8 };
enum class TextureFilter { Nearest, Linear };

class Texture {
 public:
  // Zero-filled; throws RenderError for sizes outside what GL takes.
  Texture(int width, int height, TextureFormat format, TextureFilter filter = TextureFilter::Nearest);
  // Indexed bitmaps become Index8 textures, RGB and RGBA ones Rgba8.
  static Texture fromBitmap(const Bitmap& bitmap, TextureFilter filter = TextureFilter::Nearest);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  uint32_t id() const { return texture_.get(); }

  // Writes `bitmap` with its top-left at (x, y); throws RenderError when it
  // does not fit or its format does not match.
  void update(int x, int y, const Bitmap& bitmap);
  void bind(int unit) const;

 private:
  int width_;
  int height_;
  TextureFormat format_;
  GlHandle<deleteTexture> texture_;
};

}  // namespace veldrun::render::gl
