/*
 * Paints indexed pixels through a palette onto RGB canvases. A canvas starts filled with one
 * colour, and drawing goes through RgbImage::blend, which does the clipping and the mixing, so the
 * functions here need no bounds checks on the target. The results can be fed on: previews can be
 * stacked, and a stack enlarged.
 */
#include "demo/art/art_preview.h"

#include <algorithm>

namespace veldrun::demo {

RgbImage::RgbImage(int w, int h, Rgb fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 3) {
  for (size_t i = 0; i < pixels.size(); i += 3) {
    pixels[i] = fill.r;
    pixels[i + 1] = fill.g;
    pixels[i + 2] = fill.b;
  }
}

// Pixels outside the picture are dropped. Alpha runs from 0 (keep) to 256 (replace): black at 128
// over 96 gives (96 * 128 + 0) / 256 = 48.
void RgbImage::blend(int x, int y, Rgb c, int alpha) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
  p[0] = static_cast<uint8_t>((p[0] * (256 - alpha) + c.r * alpha) / 256);
  p[1] = static_cast<uint8_t>((p[1] * (256 - alpha) + c.g * alpha) / 256);
  p[2] = static_cast<uint8_t>((p[2] * (256 - alpha) + c.b * alpha) / 256);
}

RgbImage previewImage(const IndexedImage& image, const ArtPalette& palette, Rgb backdrop) {
  RgbImage out(image.width, image.height, backdrop);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint8_t index = image.at(x, y);
      if (index != 0) out.blend(x, y, palette[index], 256);
    }
  }
  return out;
}

RgbImage previewSheet(const ArtSheet& sheet, const ArtPalette& palette, int columns, int scale) {
  const int count = std::max(1, sheet.pictureCount());
  // Five pictures in 3 columns need (5 + 2) / 3 = 2 rows. A sheet without pictures counts as one,
  // which avoids a division by zero and yields a single blank cell.
  columns = std::clamp(columns, 1, count);
  const int rows = (count + columns - 1) / columns;
  // One pixel of margin on each side of the canvas.
  const int cellW = sheet.width + 2, cellH = sheet.height + 2;
  RgbImage out(columns * cellW * scale, rows * cellH * scale, {96, 112, 88});
  auto put = [&](int cx, int cy, const ArtFrame& frame, bool shadow) {
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        const uint8_t index = frame.at(x, y);
        if (index == 0) continue;
        for (int sy = 0; sy < scale; ++sy) {
          for (int sx = 0; sx < scale; ++sx) {
            const int ox = (cx + 1 + frame.x + x) * scale + sx, oy = (cy + 1 + frame.y + y) * scale + sy;
            if (shadow) {
              out.blend(ox, oy, {0, 0, 0}, 128);
            } else {
              out.blend(ox, oy, palette[index], 256);
            }
          }
        }
      }
    }
  };
  for (int i = 0; i < sheet.pictureCount(); ++i) {
    const int cx = (i % columns) * cellW, cy = (i / columns) * cellH;
    // The shadow goes first so that the picture covers it where they overlap.
    if (sheet.hasShadow) put(cx, cy, sheet.shadow(i), true);
    put(cx, cy, sheet.picture(i), false);
  }
  return out;
}

RgbImage stackImages(const std::vector<RgbImage>& images, bool sideBySide) {
  int width = 0, height = 0;
  for (const RgbImage& image : images) {
    // Sizes add up along the stacking direction; across it the largest picture decides.
    width = sideBySide ? width + image.width : std::max(width, image.width);
    height = sideBySide ? std::max(height, image.height) : height + image.height;
  }
  RgbImage out(width, height, {96, 112, 88});
  int offset = 0;
  for (const RgbImage& image : images) {
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 3];
        out.blend(sideBySide ? offset + x : x, sideBySide ? y : offset + y, {p[0], p[1], p[2]}, 256);
      }
    }
    offset += sideBySide ? image.width : image.height;
  }
  return out;
}

RgbImage enlarge(const RgbImage& image, int scale) {
  RgbImage out(image.width * scale, image.height * scale, {0, 0, 0});
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      // Integer division finds the source pixel: at scale 3, x = 7 reads column 2.
      const uint8_t* p = &image.pixels[(static_cast<size_t>(y / scale) * image.width + x / scale) * 3];
      out.blend(x, y, {p[0], p[1], p[2]}, 256);
    }
  }
  return out;
}

}  // namespace veldrun::demo
