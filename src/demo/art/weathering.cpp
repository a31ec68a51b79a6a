/*
 * Ages a picture pixel by pixel using two noise fields derived from one seed, so the same seed and
 * style repeat the same damage. Holes take precedence over soot.
 */
#include "demo/art/weathering.h"

#include <algorithm>

#include "demo/art/art_random.h"
#include "demo/art/palette_layout.h"

namespace veldrun::demo {

void applyDamage(IndexedImage& image, uint32_t seed, const DamageStyle& style) {
  const IndexedImage before = image;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint8_t index = before.at(x, y);
      if (index == 0 || index == palette_index::kShadow) continue;
      // Doubling y makes the blobs half as high as they are wide.
      const int scorch = fractalNoise(seed, x, y * 2, 7);
      const int hole = fractalNoise(seed ^ 0xA5A5u, x, y * 2, 5);
      const int holeThreshold = 255 - style.holes;
      if (hole > holeThreshold) {
        // With holes at 40 the threshold is 215: noise of 216 to 224 is the rim, higher values are
        // black.
        const bool edge = hole < holeThreshold + 10;
        if (edge && style.embers && (hashCoords(seed, x, y) & 3) == 0) {
          image.set(x, y, ramps::kFire.shade(4 + static_cast<int>(hashCoords(seed, y, x) % 6)));
        } else {
          image.set(x, y, edge ? ramps::kGrey.shade(14) : palette_index::kBlack);
        }
      } else if (scorch > 255 - style.scorch) {
        // Light soot darkens the material; thick soot turns it charcoal.
        const int strength = scorch - (255 - style.scorch);
        // Strength 36 still shifts the material's own shade, by 3 + 36 / 8 = 7; 37 switches to
        // grey shade 12.
        image.set(
            x, y,
            strength > 36 ? ramps::kGrey.shade(11 + strength / 30) : shadeShift(index, 3 + strength / 8));
      }
    }
  }
}

}  // namespace veldrun::demo
