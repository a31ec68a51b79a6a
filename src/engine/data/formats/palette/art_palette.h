// The palette, lighting and house-colour remapping an object's art gets from
// its art keys and its kind, before any theater is involved.
#pragma once

#include <string>

#include "engine/data/formats/palette/palette_type.h"

namespace veldrun {

enum class ArtObjectKind {
  Aircraft,
  Building,
  Infantry,
  Vehicle,
  Projectile,
  VoxelAnim,
  Overlay,
  Smudge,
  Terrain,
  Animation
};

// The art keys and object facts the choice depends on.
struct ArtPaletteKeys {
  ArtObjectKind kind = ArtObjectKind::Animation;
  bool terrainPalette = false;       // TerrainPalette
  bool shouldUseCellDrawer = false;  // ShouldUseCellDrawer
  bool animPalette = false;          // AnimPalette
  std::string palette;               // Palette
  std::string customPalette;         // CustomPalette
  bool altPalette = false;           // AltPalette
  bool firersPalette = false;        // FirersPalette (projectiles)
  bool noUseTileLandType = false;    // NoUseTileLandType (overlays)
  bool isWall = false;
  bool isLaserFence = false;
  bool isLaserFencePost = false;
  bool isGate = false;
  bool spawnsTiberium = false;  // terrain objects that grow ore
  bool isVeins = false;
  bool isVeinholeMonster = false;
  bool isTiberium = false;
  bool isRailroad = false;
  bool isCrate = false;
};

struct ArtPalette {
  PaletteType type = PaletteType::Default;
  std::string customName;  // for PaletteType::Custom
  LightingType lighting = LightingType::Default;
  bool remappable = false;
};

ArtPalette chooseArtPalette(const ArtPaletteKeys& keys);

}  // namespace veldrun
