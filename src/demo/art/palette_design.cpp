/*
 * Builds each 256-entry palette from a few fixed colours, a house-colour ramp and a table of
 * three-colour material designs. makePalette fills the special entries first, copies in
 * houseRamp's result, then has paintRamp interpolate each design that materialRamps returns for
 * the kind. Only the material ramps differ between kinds, so an index means the same material in
 * each palette. Channels end as multiples of 4 no greater than 252.
 */
#include "demo/art/palette_design.h"

#include <algorithm>
#include <vector>

#include "demo/art/palette_layout.h"

namespace veldrun::demo {
namespace {

// Rounds to the nearest multiple of 4, with halves going up: 134 becomes (136 / 4) * 4 = 136. The
// clamp matters at the top, where 254 would round to 256 and wrap to 0 in a uint8_t.
uint8_t toSixBitStep(int value) {
  return static_cast<uint8_t>(std::clamp((value + 2) / 4 * 4, 0, 252));
}

Rgb stored(int r, int g, int b) {
  return {toSixBitStep(r), toSixBitStep(g), toSixBitStep(b)};
}

// Multiplies before dividing to keep precision; num == den gives exactly b. den must not be zero.
int mix(int a, int b, int num, int den) {
  return a + (b - a) * num / den;
}

// A ramp through three key colours: bright at level 0, mid halfway, dark last.
struct RampDesign {
  Ramp ramp;
  Rgb bright, mid, dark;
};

void paintRamp(ArtPalette& palette, const RampDesign& design) {
  const int last = design.ramp.length - 1;
  // With 16 entries, half is 7: levels 0 to 7 run from bright to mid over 7 steps, levels 8 to 15
  // from mid to dark over 8. Ore red at level 11 is 208 + (72 - 208) * 4 / 8 = 140.
  const int half = last / 2;
  for (int level = 0; level <= last; ++level) {
    const bool firstHalf = level <= half || last == 0;
    const Rgb& a = firstHalf ? design.bright : design.mid;
    const Rgb& b = firstHalf ? design.mid : design.dark;
    const int num = firstHalf ? level : level - half;
    // A one-entry ramp has half == 0, so the floor of 1 prevents a division by zero and the entry
    // takes the bright colour.
    const int den = std::max(1, firstHalf ? half : last - half);
    palette[design.ramp.first + level] =
        stored(mix(a.r, b.r, num, den), mix(a.g, b.g, num, den), mix(a.b, b.b, num, den));
  }
}

constexpr Rgb kDefaultHouse{224, 176, 40};  // the first multiplayer colour is a gold

std::vector<RampDesign> materialRamps(PaletteKind kind) {
  const bool anim = kind == PaletteKind::Anim;
  const bool ground = kind == PaletteKind::Iso || kind == PaletteKind::Overlay || kind == PaletteKind::Lib;
  std::vector<RampDesign> designs = {
      {ramps::kOlive, {172, 172, 104}, {104, 108, 60}, {36, 40, 20}},
      {ramps::kGrey, {240, 240, 236}, {132, 134, 136}, {24, 24, 28}},
      {ramps::kConcrete, {236, 228, 208}, {150, 142, 126}, {36, 32, 28}},
      {ramps::kEarth, {204, 172, 124}, {132, 102, 66}, {36, 26, 14}},
      {ramps::kGrass, {156, 184, 88}, {86, 124, 46}, {18, 40, 12}},
      {ramps::kWater, {124, 180, 216}, {40, 96, 148}, {8, 24, 56}},
      {ramps::kOre, {252, 232, 124}, {208, 150, 32}, {72, 38, 8}},
      {ramps::kGem, {240, 188, 252}, {164, 68, 204}, {40, 8, 64}},
      {ramps::kFire, {252, 252, 224}, {252, 164, 28}, {100, 16, 4}},
      {ramps::kRock, {188, 180, 164}, {116, 108, 96}, {30, 26, 22}},
      {ramps::kSteel, {216, 228, 240}, {110, 126, 148}, {18, 26, 38}},
      {ramps::kRust, {204, 144, 112}, {128, 64, 44}, {30, 12, 8}},
      {ramps::kFoliage, {136, 176, 72}, {56, 106, 36}, {10, 30, 8}},
      {ramps::kSand, {244, 224, 172}, {198, 170, 114}, {86, 66, 38}},
      {ramps::kGlass, {208, 244, 252}, {72, 136, 176}, {8, 24, 40}},
      {ramps::kSkin, {244, 200, 160}, {196, 140, 100}, {100, 64, 40}},
      {ramps::kWood, {172, 124, 76}, {120, 80, 44}, {56, 36, 20}},
  };
  // Ramps are recognised by their first index, which is unique to each. The changes touch key
  // colours only, so paintRamp spreads them over the neighbouring levels.
  for (RampDesign& design : designs) {
    // Ground palettes are a touch warmer for sunlit terrain; the effect
    // palette makes fire hotter and metal colder for glowing effects.
    if (ground && (design.ramp.first == ramps::kGrass.first || design.ramp.first == ramps::kEarth.first)) {
      // Only red is raised, so grass goes from 156 to 164. The cap keeps the sum within the
      // storable range.
      design.bright = {static_cast<uint8_t>(std::min(252, design.bright.r + 8)), design.bright.g,
                       design.bright.b};
    }
    if (anim && design.ramp.first == ramps::kFire.first) design.mid = {252, 188, 48};
    if (kind == PaletteKind::Cameo && design.ramp.first == ramps::kSteel.first) design.dark = {8, 16, 28};
  }
  return designs;
}

}  // namespace

std::array<Rgb, 16> houseRamp(Rgb colour) {
  static constexpr int kSteps[16] = {63, 59, 55, 52, 48, 44, 41, 37, 33, 30, 26, 22, 19, 15, 11, 8};
  std::array<Rgb, 16> result{};
  for (size_t n = 0; n < 16; ++n) {
    // Dividing before multiplying by 4 keeps the result a multiple of 4: 224 at step 63 gives
    // 14112 / 255 = 55, then 220. Reordering would give 221.
    auto channel = [&](uint8_t c) { return static_cast<uint8_t>(c * kSteps[n] / 255 * 4); };
    result[n] = {channel(colour.r), channel(colour.g), channel(colour.b)};
  }
  return result;
}

ArtPalette makePalette(PaletteKind kind) {
  ArtPalette palette{};
  palette[palette_index::kShadow] = stored(0, 0, 0);
  palette[palette_index::kBlack] = stored(12, 12, 14);
  palette[palette_index::kWhite] = stored(252, 252, 252);
  palette[palette_index::kLampRed] = stored(252, 52, 36);
  palette[palette_index::kLampGreen] = stored(72, 252, 72);
  palette[palette_index::kLampYellow] = stored(252, 236, 72);
  palette[palette_index::kLampBlue] = stored(100, 184, 252);
  // The single entry between the olive ramp, which ends at 14, and the house ramp, which starts at
  // 16.
  palette[15] = stored(72, 52, 32);
  const auto house = houseRamp(kDefaultHouse);
  // Copied without stored(), since houseRamp already yields multiples of 4.
  std::copy(house.begin(), house.end(), palette.begin() + ramps::kHouse.first);
  for (const RampDesign& design : materialRamps(kind)) paintRamp(palette, design);
  return palette;
}

std::string_view paletteFileName(PaletteKind kind) {
  switch (kind) {
    case PaletteKind::Unit:
      return "unittem.pal";
    case PaletteKind::Iso:
      return "isotem.pal";
    case PaletteKind::Overlay:
      return "temperat.pal";
    case PaletteKind::Anim:
      return "anim.pal";
    case PaletteKind::Lib:
      return "libtem.pal";
    case PaletteKind::Cameo:
      return "cameo.pal";
  }
  return "unittem.pal";
}

}  // namespace veldrun::demo
