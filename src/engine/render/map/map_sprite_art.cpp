/*
 * Resolves a decoration's type name to what it is drawn with, joining its rules record, its art
 * section, the theater's palettes and the image files. A lookup goes through the cache first and
 * resolves a type only on its first request. The rules flags and art keys together choose the
 * palette, so both are gathered before that choice is made.
 */
#include "engine/render/map/map_sprite_art.h"

#include "common/log.h"
#include "common/text.h"
#include "engine/data/formats/palette/art_palette.h"

namespace veldrun::render {

namespace {

// Terrain objects and rocks sit on their cell's centre.
constexpr glm::dvec2 kCellCentreOffset{0, 15};

ArtPaletteKeys paletteKeys(const IniSection& art, ArtObjectKind kind) {
  ArtPaletteKeys keys;
  keys.kind = kind;
  keys.terrainPalette = art.getBool("TerrainPalette");
  keys.shouldUseCellDrawer = art.getBool("ShouldUseCellDrawer");
  keys.animPalette = art.getBool("AnimPalette");
  keys.palette = art.getString("Palette");
  keys.customPalette = art.getString("CustomPalette");
  keys.altPalette = art.getBool("AltPalette");
  return keys;
}

}  // namespace

const MapSpriteArt* MapSpriteArtLookup::find(std::string_view name, rules::ObjectType type) {
  auto key = std::make_pair(type, text::toLowerAscii(name));
  auto found = cache_.find(key);
  // A failed resolve is cached too, as an empty value, which is why its warning comes only once.
  // Pointers handed out stay valid while the lookup lives: map nodes don't move, and nothing is
  // erased. Names differing only in ASCII case share an entry.
  if (found == cache_.end()) found = cache_.emplace(key, resolve(name, type)).first;
  return found->second ? &*found->second : nullptr;
}

std::optional<MapSpriteArt> MapSpriteArtLookup::resolve(std::string_view name, rules::ObjectType type) {
  if (!rules_.hasObject(name, type)) {
    log::warn("MapSpriteLayer", "Unknown {} type \"{}\"; not drawn", enumName(type), name);
    return std::nullopt;
  }
  const rules::ObjectRules& record = rules_.getObject(name, type);
  const IniSection& art = art_.getObject(name, type).ini;
  MapSpriteArt sprite;
  ArtPaletteKeys keys = paletteKeys(art, type == rules::ObjectType::Terrain   ? ArtObjectKind::Terrain
                                         : type == rules::ObjectType::Overlay ? ArtObjectKind::Overlay
                                                                              : ArtObjectKind::Smudge);
  if (type == rules::ObjectType::Overlay) {
    const auto& overlay = static_cast<const rules::OverlayRules&>(record);
    keys.noUseTileLandType = overlay.noUseTileLandType;
    keys.isWall = overlay.wall;
    keys.isVeins = overlay.isVeins;
    keys.isVeinholeMonster = overlay.isVeinholeMonster;
    keys.isTiberium = overlay.tiberium;
    keys.isCrate = overlay.crate;
    sprite.shadow = overlay.wall && !overlay.noShadow;
    if (overlay.isARock) sprite.drawOffset = kCellCentreOffset;
  } else if (type == rules::ObjectType::Terrain) {
    const auto& terrain = static_cast<const rules::TerrainRules&>(record);
    keys.spawnsTiberium = terrain.spawnsTiberium;
    sprite.shadow = !terrain.noShadow;
    if (!terrain.spawnsTiberium) sprite.drawOffset = kCellCentreOffset;
  } else if (type == rules::ObjectType::Smudge) {
    const auto& smudge = static_cast<const rules::SmudgeRules&>(record);
    // Kept within 1 to 64, as the size moves the sprite's anchor and sort row: 0 becomes 1, and
    // 100 becomes 64.
    sprite.foundationWidth = std::clamp(static_cast<int>(smudge.width), 1, 64);
    sprite.foundationHeight = std::clamp(static_cast<int>(smudge.height), 1, 64);
  }
  const ArtPalette palette = chooseArtPalette(keys);
  sprite.lighting = palette.lighting;
  // A palette that can't be had costs only the right colours; the sprite is still drawn.
  try {
    sprite.palette = theater_.getPalette(palette.type, palette.customName);
  } catch (const Error& e) {
    log::warn("MapSpriteLayer", "{}: {}; drawn with the iso palette", name, e.what());
    sprite.palette = theater_.isoPalette;
  }
  // The art's own Image key wins over the image name from the rules.
  const std::string image = art.has("Image") ? art.getString("Image") : record.imageName;
  sprite.shp = images_.tryFind(image, art.getBool("Theater"), art.getBool("NewTheater"));
  if (!sprite.shp || sprite.shp->numImages() == 0 || !sprite.palette) {
    log::warn("MapSpriteLayer", "No image for {} \"{}\"; not drawn", enumName(type), name);
    return std::nullopt;
  }
  // A single frame can't hold both a picture and its shadow, so it counts as a picture.
  if (sprite.shp->numImages() < 2) sprite.shadow = false;
  return sprite;
}

}  // namespace veldrun::render
