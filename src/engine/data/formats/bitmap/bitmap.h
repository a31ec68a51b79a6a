// Bitmap: CPU pixels in one of three formats. Indexed art (palette indices)
// travels in these to the renderer and to PNG conversion; every draw into a
// bitmap is clipped to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace veldrun {

enum class PixelFormat { Rgb = 1, Rgba = 2, Indexed = 3 };

// The largest picture any decoder or drawing routine makes (per side and in
// all), so that a hostile size cannot ask for gigabytes.
inline constexpr int kMaxBitmapSide = 16384;
inline constexpr int64_t kMaxBitmapPixels = int64_t{64} * 1024 * 1024;

int bytesPerPixel(PixelFormat format);
// True when a w × h picture is within the caps (negative sizes are not).
bool bitmapSizeAllowed(int64_t width, int64_t height);

class Bitmap {
 public:
  Bitmap() = default;
  // Zero-filled; throws Error when the size is negative or over the caps.
  Bitmap(int width, int height, PixelFormat format);

  int width() const { return width_; }
  int height() const { return height_; }
  PixelFormat format() const { return format_; }
  std::span<uint8_t> data() { return data_; }
  std::span<const uint8_t> data() const { return data_; }
  uint8_t* pixel(int x, int y) {
    return data_.data() + (static_cast<size_t>(y) * width_ + x) * bytesPerPixel(format_);
  }
  const uint8_t* pixel(int x, int y) const {
    return data_.data() + (static_cast<size_t>(y) * width_ + x) * bytesPerPixel(format_);
  }

  // Draws a w × h block of palette indices with its top-left at (x, y),
  // writing only non-zero indices: as they are into an indexed bitmap; into
  // the red channel (green and blue 0, alpha 255) of an RGB or RGBA one.
  // Whatever falls outside this bitmap, or outside `indices`, is skipped.
  void drawIndexed(std::span<const uint8_t> indices, int w, int h, int x, int y);

 private:
  int width_ = 0;
  int height_ = 0;
  PixelFormat format_ = PixelFormat::Rgba;
  std::vector<uint8_t> data_;
};

}  // namespace veldrun
