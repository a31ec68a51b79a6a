/*
 * Settles an object's palette, lighting and remapping by applying rules in sequence, each able to
 * overwrite what earlier ones chose. General art keys come first, then the object's role, then
 * overlay-specific facts; the kind's default fills in only a type still undecided. The order of
 * the steps is therefore the precedence of the rules, and moving one changes results.
 */
#include "engine/data/formats/palette/art_palette.h"

namespace veldrun {

namespace {

PaletteType kindDefaultPalette(ArtObjectKind kind) {
  switch (kind) {
    case ArtObjectKind::Aircraft:
    case ArtObjectKind::Building:
    case ArtObjectKind::Infantry:
    case ArtObjectKind::Vehicle:
    case ArtObjectKind::Projectile:
    case ArtObjectKind::VoxelAnim:
      return PaletteType::Unit;
    case ArtObjectKind::Overlay:
      return PaletteType::Overlay;
    case ArtObjectKind::Smudge:
    case ArtObjectKind::Terrain:
      return PaletteType::Iso;
    case ArtObjectKind::Animation:
      return PaletteType::Anim;
  }
  // Reached only by a value that matches no enumerator.
  return PaletteType::Anim;
}

bool remappableByKind(ArtObjectKind kind) {
  return kind == ArtObjectKind::Aircraft || kind == ArtObjectKind::Building ||
         kind == ArtObjectKind::Infantry || kind == ArtObjectKind::Vehicle;
}

}  // namespace

ArtPalette chooseArtPalette(const ArtPaletteKeys& keys) {
  ArtPalette art;
  const bool overlay = keys.kind == ArtObjectKind::Overlay;
  // Only a starting point: a wall overlay with this key set goes from Iso and Full here to Unit
  // and Ambient below.
  if (overlay && keys.noUseTileLandType) {
    art.type = PaletteType::Iso;
    art.lighting = LightingType::Full;
  }
  // Only the first match in this chain applies, so a Palette name is ignored when any of the three
  // flags is set. Just the AnimPalette branch changes the lighting too.
  if (keys.terrainPalette || keys.shouldUseCellDrawer) {
    art.type = PaletteType::Iso;
  } else if (keys.animPalette) {
    art.type = PaletteType::Anim;
    art.lighting = LightingType::None;
  } else if (!keys.palette.empty()) {
    art.type = PaletteType::Custom;
    art.customName = keys.palette;
  }
  // Stands outside the chain, so CustomPalette wins over the flags and over Palette.
  if (!keys.customPalette.empty()) {
    art.type = PaletteType::Custom;
    art.customName = keys.customPalette;
  }
  // Changes the type alone. A customName set above stays in the result, but it has meaning only
  // for PaletteType::Custom.
  if (keys.altPalette) art.type = PaletteType::Unit;

  // Walls and laser fences are tested before gates, so an object that is both gets Ambient
  // lighting. A gate alone keeps the lighting chosen so far.
  if (keys.isWall || keys.isLaserFence || keys.isLaserFencePost) {
    art.type = PaletteType::Unit;
    art.lighting = LightingType::Ambient;
  } else if (keys.isGate) {
    art.type = PaletteType::Unit;
  } else if (keys.kind == ArtObjectKind::Terrain && keys.spawnsTiberium) {
    art.type = PaletteType::Unit;
    art.lighting = LightingType::None;
  }
  if (overlay) {
    if (keys.isVeins || keys.isVeinholeMonster) {
      art.type = PaletteType::Unit;
      art.lighting = LightingType::None;
    } else if (keys.isTiberium) {
      // The type is left alone, so an overlay with no palette key still gets the Overlay palette
      // from its kind.
      art.lighting = LightingType::None;
    } else if (keys.isRailroad || keys.isCrate) {
      art.type = PaletteType::Iso;
      art.lighting = LightingType::Full;
    }
  }
  // Must follow every rule that can set a type. Lighting has no such fallback and may leave here
  // as LightingType::Default.
  if (art.type == PaletteType::Default) art.type = kindDefaultPalette(keys.kind);

  art.remappable = remappableByKind(keys.kind);
  if (keys.terrainPalette || keys.animPalette) art.remappable = false;
  // Comes last, so a projectile with FirersPalette is remappable even when AnimPalette has just
  // cleared the flag.
  if (keys.kind == ArtObjectKind::Projectile && keys.firersPalette) art.remappable = true;
  return art;
}

}  // namespace veldrun
