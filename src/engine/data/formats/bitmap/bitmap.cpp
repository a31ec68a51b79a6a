/*
 * Allocates zero-filled pixel buffers within the size caps and draws blocks of palette indices
 * into them, with bytesPerPixel giving the stride for both.
 */
#include "engine/data/formats/bitmap/bitmap.h"

#include <algorithm>

#include "common/error.h"

namespace veldrun {

int bytesPerPixel(PixelFormat format) {
  switch (format) {
    case PixelFormat::Rgb:
      return 3;
    case PixelFormat::Rgba:
      return 4;
    case PixelFormat::Indexed:
      return 1;
  }
  return 1;
}

bool bitmapSizeAllowed(int64_t width, int64_t height) {
  // The sides are tested before the product, which therefore cannot overflow. 16384 x 4096 is
  // exactly kMaxBitmapPixels and passes; one more row fails.
  return width >= 0 && height >= 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
         width * height <= kMaxBitmapPixels;
}

Bitmap::Bitmap(int width, int height, PixelFormat format) : width_(width), height_(height), format_(format) {
  if (!bitmapSizeAllowed(width, height)) {
    throw Error("Bitmap size " + std::to_string(width) + "x" + std::to_string(height) + " is not allowed");
  }
  data_.assign(static_cast<size_t>(width) * height * bytesPerPixel(format), 0);
}

void Bitmap::drawIndexed(std::span<const uint8_t> indices, int w, int h, int x, int y) {
  if (w <= 0 || h <= 0) return;
  // Wide arithmetic: positions come from files and may be anywhere.
  const int64_t x0 = std::max<int64_t>(0, x), y0 = std::max<int64_t>(0, y);
  const int64_t x1 = std::min<int64_t>(width_, int64_t{x} + w),
                y1 = std::min<int64_t>(height_, int64_t{y} + h);
  const int stride = bytesPerPixel(format_);
  for (int64_t py = y0; py < y1; ++py) {
    const int64_t rowStart = (py - y) * w;
    for (int64_t px = x0; px < x1; ++px) {
      // Counted from the unclipped corner: with x = -2, px starts at 0 and the source at column 2,
      // so the hidden columns are passed over.
      const int64_t source = rowStart + (px - x);
      // The source position only grows, so the first one past the end finishes the whole draw.
      if (source >= static_cast<int64_t>(indices.size())) return;
      const uint8_t index = indices[static_cast<size_t>(source)];
      if (index == 0) continue;
      uint8_t* out = data_.data() + (static_cast<size_t>(py) * width_ + static_cast<size_t>(px)) * stride;
      out[0] = index;
      // An indexed pixel is one byte; the writes below would hit its neighbours.
      if (format_ == PixelFormat::Indexed) continue;
      out[1] = 0;
      out[2] = 0;
      if (format_ == PixelFormat::Rgba) out[3] = 255;
    }
  }
}

}  // namespace veldrun
