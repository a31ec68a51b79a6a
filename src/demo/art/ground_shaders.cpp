/*
 * Turns a surface point into a palette index by adding a base tone, noise and features such as
 * ruts or ledges into a level counted in sixteenths of a ramp entry, where lower is lighter. An
 * ordered dither then settles the fraction per picture pixel. The shore shader hands over to water
 * or grass and the road shader to grass, so their borders match the plain surfaces beside them.
 * Nothing is kept between calls except the cached light of flat ground.
 */
#include "demo/art/ground_shaders.h"

#include <algorithm>

#include "demo/art/art_random.h"
#include "demo/art/raster.h"

namespace veldrun::demo {
namespace {

constexpr int kPeriod = kCellPixels;
// Flat ground is the reference; slopes shade relative to it.
int flatLight() {
  static const int kLight = surfaceLight(0, 0, 1);
  return kLight;
}

// C++ remainders keep the sign of the dividend, so the added period is what brings negatives into
// range: -1 with period 30 gives 29.
int wrap(int v, int period) {
  return ((v % period) + period) % period;
}

// A level in sixteenths turned into a ramp index with the ordered dither.
uint8_t dithered(Ramp ramp, int level16, const ShadeInput& in) {
  return ramp.shade(ditherLevel(level16 >> 4, level16 & 15, in.pixelX, in.pixelY));
}

// Slopes facing the light get brighter, those facing away darker.
int slopeShift16(const ShadeInput& in) {
  // Subtracting this way round makes extra light lower the level: a point 8 units brighter than
  // flat ground shifts by -12, three quarters of a ramp entry.
  return (flatLight() - in.light) * 6 / 4;
}

uint32_t fineHash(uint32_t seed, const ShadeInput& in) {
  return hashCoords(seed, wrap(in.x, kPeriod), wrap(in.y, kPeriod));
}

}  // namespace

// latticeSize must divide kPeriod, or the wrapped corners would not line up with the cell's end.
// With size 5 there are 6 lattice squares, and in the last one corner 6 becomes 0, so the noise
// blends back into the first column. The weights add up to latticeSize squared, which the final
// division takes out again.
int cellNoise(uint32_t seed, int x, int y, int latticeSize) {
  const int cells = kPeriod / latticeSize;
  const int cx = wrap(x, kPeriod) / latticeSize, cy = wrap(y, kPeriod) / latticeSize;
  const int fx = wrap(x, kPeriod) % latticeSize, fy = wrap(y, kPeriod) % latticeSize;
  auto corner = [&](int dx, int dy) {
    return static_cast<int>(hashCoords(seed, (cx + dx) % cells, (cy + dy) % cells) & 0xFF);
  };
  const int top = corner(0, 0) * (latticeSize - fx) + corner(1, 0) * fx;
  const int bottom = corner(0, 1) * (latticeSize - fx) + corner(1, 1) * fx;
  return (top * (latticeSize - fy) + bottom * fy) / (latticeSize * latticeSize);
}

uint8_t shadeGrass(const ShadeInput& in, const GroundStyle& style) {
  // The broad mottle is shared by every grass tile; the fine detail is the variant's own.
  const int mottle = cellNoise(0x6A55u, in.x, in.y, 6);
  const int patches = cellNoise(style.seed ^ 0x77u, in.x, in.y, 5);
  const uint32_t fine = fineHash(style.seed, in);
  // The threshold drops as earthPatches grows: a value of 100 bares the earth where the noise
  // exceeds 155.
  if (style.earthPatches > 0 && patches > 255 - style.earthPatches) {
    const int level16 = 6 * 16 + (patches - 128) / 6 + static_cast<int>(fine & 15) - 8 + slopeShift16(in);
    return (fine % 11 == 0) ? ramps::kRock.shade(6 + static_cast<int>(fine % 4))
                            : dithered(ramps::kEarth, level16, in);
  }
  // The variant's own clumps fade out towards the cell's edges, so they never meet a seam.
  const int ex = wrap(in.x, kPeriod), ey = wrap(in.y, kPeriod);
  const int fade = std::min({ex, ey, kPeriod - 1 - ex, kPeriod - 1 - ey, 6});
  const int clumps = (cellNoise(style.seed ^ 0x1234u, in.x, in.y, 3) - 128) * fade / 6;
  int level16 = 5 * 16 + (128 - mottle) / 3 + clumps / 2 + static_cast<int>(fine & 15) - 8 + slopeShift16(in);
  if (fine % 29 == 0) level16 -= 40;  // light blades
  if (fine % 37 == 1) level16 += 40;  // shadowed tufts
  return dithered(ramps::kGrass, std::clamp(level16, 0, 15 * 16), in);
}

uint8_t shadeWater(const ShadeInput& in) {
  const int mottle = cellNoise(0x3A7Eu, in.x, in.y, 10);
  const uint32_t fine = hashCoords(0xBEEFu, wrap(in.x, kPeriod), wrap(in.y, kPeriod));
  int level16 = 6 * 16 + (mottle - 128) / 3;
  // Short bright ripples running across the surface.
  if (wrap(in.x * 2 + in.y * 5 + mottle / 24, 19) == 0 && (fine & 3) != 0) level16 -= 48;
  return dithered(ramps::kWater, std::clamp(level16, 0, 15 * 16), in);
}

uint8_t shadeShore(const ShadeInput& in, int distance, const GroundStyle& style) {
  // Moves the bands by -3 to 3 pixels. The seed is fixed rather than taken from the style, so the
  // waterline does not shift between variants.
  const int jitter = (cellNoise(0x51u, in.x, in.y, 5) - 128) / 40;
  const int d = distance + jitter;
  const uint32_t fine = fineHash(style.seed, in);
  if (d > 2) return shadeWater(in);
  if (d > 0) return (fine & 1) ? ramps::kWater.shade(1) : palette_index::kWhite;  // foam
  if (d > -4) return dithered(ramps::kSand, 9 * 16 + static_cast<int>(fine & 15) + slopeShift16(in), in);
  if (d > -10)
    return dithered(ramps::kSand, 4 * 16 + static_cast<int>(fine & 31) - 16 + slopeShift16(in), in);
  // From -12 to -10 about half the pixels stay sand and the rest fall through to grass, which
  // frays the edge.
  if (d > -13 && (fine & 1)) return dithered(ramps::kSand, 5 * 16, in);
  return shadeGrass(in, style);
}

uint8_t shadeRoad(const ShadeInput& in, int inside, int rutOffset, const GroundStyle& style) {
  const uint32_t fine = fineHash(style.seed, in);
  if (inside < 0 || (inside < 2 && (fine & 1))) return shadeGrass(in, style);
  int level16 = 5 * 16 + static_cast<int>(fine & 15) - 8 + (cellNoise(0x0Au, in.x, in.y, 6) - 128) / 5;
  if (rutOffset == 2 || rutOffset == -2) level16 += 28;  // wheel ruts
  if (fine % 23 == 0) return ramps::kRock.shade(5 + static_cast<int>(fine % 5));
  return dithered(ramps::kEarth, std::clamp(level16 + slopeShift16(in), 0, 15 * 16), in);
}

uint8_t shadeRock(const ShadeInput& in) {
  // Height counts three times as fast as x + y, which squeezes the noise into thin layers.
  const int strata = cellNoise(0x5EEDu, in.x + in.y, in.z * 3, 5);
  const uint32_t fine = hashCoords(0xC1FFu, in.x, in.y, in.z);
  // Uses the light directly, not its difference from flat ground: before noise, light 80 gives
  // entry 10 and light 256 gives entry 2.
  int level16 =
      10 * 16 - (in.light - 80) * 8 * 16 / 176 + (strata - 128) / 4 + static_cast<int>(fine & 15) - 8;
  if (wrap(in.z + strata / 40, 7) == 0) level16 += 24;  // ledges
  return dithered(ramps::kRock, std::clamp(level16, 0, 15 * 16), in);
}

}  // namespace veldrun::demo
