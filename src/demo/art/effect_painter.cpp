/*
 * Paints each effect as a sheet of frames anchored at the effect's position. paintEffect picks a
 * recipe by kind: explosions and smoke are built from noisy balls whose radius, heat, height and
 * thinning depend on the frame number, while flashes and projectiles are simple lines and
 * ellipses. Frames are computed independently of one another, so continuity comes from these
 * formulas and from the choice of seeds.
 */
#include "demo/art/effect_painter.h"

#include <algorithm>

#include "demo/art/art_random.h"
#include "demo/art/palette_layout.h"
#include "demo/art/raster.h"

namespace veldrun::demo {
namespace {

constexpr int kScratch = 96, kAnchor = 48;

// A noisy ball: `heat` 0..16 turns the ramp from fire to smoke, `thin`
// 0..255 eats holes into it as it dissipates.
void ball(IndexedImage& image, int cx, int cy, int radius, int heat, int thin, uint32_t seed) {
  if (radius <= 0) return;
  for (int y = cy - radius - 3; y <= cy + radius + 3; ++y) {
    for (int x = cx - radius - 3; x <= cx + radius + 3; ++x) {
      // Stretching dy by 5/4 makes the ball flatter than it is wide.
      const int dx = x - cx, dy = (y - cy) * 5 / 4;
      const int noise = fractalNoise(seed, x, y, 4);
      // Noise moves the rim in and out: with radius 20, a noise of 208 puts it at 24 and one of 48
      // at 16. The same noise is compared with thin, so places where the rim is drawn in are also
      // the first to become holes.
      const int d = dx * dx + dy * dy, edge = radius + (noise - 128) * radius / 400;
      if (d > edge * edge || noise < thin) continue;
      // 0 in the core, 15 at the rim.
      const int t = std::clamp(d * 15 / std::max(1, edge * edge) + (noise - 128) / 40, 0, 15);
      // Smoke takes over patch by patch as the fire cools.
      const int smoke = std::clamp((heat - 4) * 48, 0, 256);
      // Up to heat 4 the threshold is 0 and fire fills the ball; at heat 7 it is 144, and from
      // heat 10 it is held at 256.
      const bool sooty = valueNoise(seed ^ 0x5A5Au, x, y, 3) < smoke;
      const uint8_t index = sooty ? ramps::kGrey.shade(std::clamp(6 + t / 3 + std::max(0, heat - 8), 4, 15))
                                  : ramps::kFire.shade(std::clamp(t + heat, 0, 15));
      image.set(x, y, index);
    }
  }
}

void explosion(SheetBuilder& sheet, int frames, int maxRadius, uint32_t seed) {
  // A third of the frames is growth, the rest burning out. With 18 frames and radius 20, the ball
  // reaches 20 at frame 5, then swells by a pixel every three frames, ending at radius 23, heat 14
  // and thin 201.
  const int growth = frames / 3;
  for (int f = 0; f < frames; ++f) {
    IndexedImage image(kScratch, kScratch);
    const int radius = f < growth ? maxRadius * (f + 1) / growth : maxRadius + (f - growth) / 3;
    const int heat = f < growth ? 0 : (f - growth) * 16 / (frames - growth);
    const int rise = f < growth ? radius / 2 : radius / 2 + (f - growth) * 2;
    const int thin = f < growth ? 0 : (f - growth) * 220 / (frames - growth);
    // The seed moves on with the frame, so the outline churns instead of merely growing.
    ball(image, kAnchor, kAnchor - rise, radius, heat, thin, seed + static_cast<uint32_t>(f));
    // Flying sparks early on.
    ArtRandom random(seed);
    // The generator restarts from the same seed in each frame, so a spark keeps its direction and
    // flies outwards from the rising centre: an angleX of 6 lies 6 pixels out at frame 0 and 18 at
    // frame 4.
    for (int i = 0; i < 10 && f < growth + 2; ++i) {
      const int angleX = random.range(-10, 10), angleY = random.range(-10, 2);
      image.set(kAnchor + angleX * (f + 2) / 2, kAnchor - rise + angleY * (f + 2) / 2,
                ramps::kFire.shade(2 + f / 2));
    }
    sheet.add(image);
  }
}

}  // namespace

// paintEffect takes its loop lengths from here; the last return covers values outside the
// enumerators.
int effectFrameCount(EffectKind kind) {
  switch (kind) {
    case EffectKind::LargeExplosion:
      return 18;
    case EffectKind::SmallExplosion:
      return 10;
    case EffectKind::SmokePuff:
      return 12;
    case EffectKind::MuzzleFlash:
      return 4;
    case EffectKind::CannonShell:
      return 1;
    case EffectKind::Missile:
      return 1;
  }
  return 1;
}

ArtSheet paintEffect(EffectKind kind) {
  // Kinds lie 131 apart, more than the 17 that frame numbers add at most, so two kinds do not
  // share a ball seed.
  const uint32_t seed = seedFromName("effect") + static_cast<uint32_t>(kind) * 131u;
  SheetBuilder sheet(kAnchor, kAnchor);
  const int frames = effectFrameCount(kind);
  switch (kind) {
    case EffectKind::LargeExplosion:
      explosion(sheet, frames, 20, seed);
      break;
    case EffectKind::SmallExplosion:
      explosion(sheet, frames, 9, seed);
      break;
    case EffectKind::SmokePuff:
      for (int f = 0; f < frames; ++f) {
        IndexedImage image(kScratch, kScratch);
        // Heat starts at 9, where smoke already covers nearly everything, and climbs to 12 as the
        // puff rises 2 pixels per frame.
        ball(image, kAnchor, kAnchor - 3 - f * 2, 4 + f / 2, 9 + f / 3, f * 200 / frames,
             seed + static_cast<uint32_t>(f));
        sheet.add(image);
      }
      break;
    case EffectKind::MuzzleFlash:
      for (int f = 0; f < frames; ++f) {
        IndexedImage image(kScratch, kScratch);
        const int reach = 7 - f;
        for (auto [dx, dy] :
             {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}}) {
          // Diagonal rays are shortened to two thirds, and vertical reach is halved below. Frame 0
          // reaches 7 pixels sideways, 3 up or down, and 4 by 2 on the diagonals.
          const int length = (dx != 0 && dy != 0) ? reach * 2 / 3 : reach;
          drawLine(kAnchor, kAnchor, kAnchor + dx * length, kAnchor + dy * length / 2,
                   [&](int x, int y) { image.set(x, y, ramps::kFire.shade(3 + f * 2)); });
        }
        // Drawn after the rays to cover the point where they meet; the radii stay at 1 or more.
        fillEllipse(kAnchor, kAnchor, std::max(1, 3 - f), std::max(1, 2 - f / 2), image,
                    ramps::kFire.shade(f));
        sheet.add(image);
      }
      break;
    case EffectKind::CannonShell: {
      IndexedImage image(kScratch, kScratch);
      fillEllipse(kAnchor, kAnchor, 2, 2, image, ramps::kFire.shade(4));
      // The bright core must follow the larger ellipse, which would otherwise cover it.
      fillEllipse(kAnchor, kAnchor, 1, 1, image, ramps::kFire.shade(0));
      sheet.add(image);
      break;
    }
    case EffectKind::Missile: {
      IndexedImage image(kScratch, kScratch);
      fillEllipse(kAnchor, kAnchor, 4, 2, image, ramps::kGrey.shade(5));
      fillEllipse(kAnchor + 1, kAnchor - 1, 2, 1, image, ramps::kGrey.shade(2));
      // The flame sits at the left end, so the missile points right.
      fillEllipse(kAnchor - 5, kAnchor, 2, 1, image, ramps::kFire.shade(2));
      sheet.add(image);
      break;
    }
  }
  return sheet.finish();
}

}  // namespace veldrun::demo
