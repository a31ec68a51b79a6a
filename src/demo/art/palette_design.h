// The demo palettes: 256 colours each, every channel a multiple of 4 as PAL
// files store 6-bit intensities.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace veldrun::demo {

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};

using ArtPalette = std::array<Rgb, 256>;

enum class PaletteKind {
  Unit,     // unittem.pal: units, buildings, projectiles
  Iso,      // isotem.pal: terrain tiles, terrain objects, rubble
  Overlay,  // temperat.pal: overlays
  Anim,     // anim.pal: explosions and effects
  Lib,      // libtem.pal
  Cameo,    // cameo.pal: sidebar icons
};

ArtPalette makePalette(PaletteKind kind);
// The file each palette is stored under in the temperate theater.
std::string_view paletteFileName(PaletteKind kind);

// The house-colour ramp the game's remap would give for a colour: entry
// 16 + n is each channel × k[n] × 4 / 255 (k = 63, 59, …, 8).
std::array<Rgb, 16> houseRamp(Rgb colour);

}  // namespace veldrun::demo
