// Turns indexed art into RGB pictures for people to look at: one image, or a
// sheet's frames side by side on a neutral backdrop with shadows at half
// strength, as the game would show them.
#pragma once

#include <cstdint>
#include <vector>

#include "demo/art/art_sheet.h"
#include "demo/art/palette_design.h"

namespace veldrun::demo {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // 3 bytes a pixel, row by row

  RgbImage() = default;
  RgbImage(int w, int h, Rgb fill);
  void blend(int x, int y, Rgb colour, int alpha256);
};

// Index 0 shows as `backdrop`.
RgbImage previewImage(const IndexedImage& image, const ArtPalette& palette, Rgb backdrop = {96, 112, 88});
// The sheet's pictures in a grid of `columns`, each cell the sheet's canvas
// with its shadow under it.
RgbImage previewSheet(const ArtSheet& sheet, const ArtPalette& palette, int columns, int scale = 1);

// Pictures side by side (or one under the other), top-aligned, on the backdrop.
RgbImage stackImages(const std::vector<RgbImage>& images, bool sideBySide);
// Each pixel repeated `scale` times in both directions.
RgbImage enlarge(const RgbImage& image, int scale);

}  // namespace veldrun::demo
