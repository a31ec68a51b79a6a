/*
 * Builds the map's draw layers from its records, then keeps them current and draws them from the
 * ground up. Overlays, smudges and terrain objects become plain sprite lists, each fed to its own
 * sprite layer; all the layers share one cell table, one material and one set of palette textures.
 * Changes reach the screen through update(), which must run before draw() for them to show in that
 * frame.
 */
#include "engine/render/map/map_renderable.h"

namespace veldrun::render {

namespace {

std::vector<MapSprite> namedSprites(const std::vector<MapNamedObject>& objects) {
  std::vector<MapSprite> sprites;
  for (const MapNamedObject& o : objects) sprites.push_back({o.name, {o.rx, o.ry}, 0});
  return sprites;
}

// Overlays by their rules name; the overlay's data value is its frame.
std::vector<MapSprite> overlaySprites(const std::vector<MapOverlay>& overlays, const rules::Rules& rules) {
  std::vector<MapSprite> sprites;
  for (const MapOverlay& o : overlays) {
    // Ids the rules don't know are dropped here, so a sprite's index in this list can differ from
    // its index in the map's overlays.
    if (rules.hasOverlayId(o.id)) sprites.push_back({rules.getOverlayName(o.id), {o.rx, o.ry}, o.value});
  }
  return sprites;
}

}  // namespace

MapRenderable::MapRenderable(const MapRenderableSources& sources, Lighting& lighting)
    : lighting_(lighting),
      theater_(sources.theater),
      shroudFrames_(sources.shroudFrames),
      maxTextureSide_(sources.maxTextureSide),
      cells_(sources.map, sources.tiles, sources.fallbackTiles),
      tiles_(cells_, lighting, sources.maxTextureSide),
      shroudPalette_(shroudPalette()) {
  if (MapSpriteArtLookup* art = sources.art) {
    overlays_.emplace(
        MapSpriteLayer::Style{
            "map_overlay_layer", rules::ObjectType::Overlay, {.blend = gl::BlendMode::Alpha}},
        overlaySprites(sources.map.overlays, art->rules()), *art, cells_, lighting, maxTextureSide_);
    smudges_.emplace(
        MapSpriteLayer::Style{"map_smudge_layer", rules::ObjectType::Smudge, {.blend = gl::BlendMode::Alpha}},
        namedSprites(sources.map.smudges), *art, cells_, lighting, maxTextureSide_);
    terrain_.emplace(
        MapSpriteLayer::Style{"map_terrain_layer",
                              rules::ObjectType::Terrain,
                              {.blend = gl::BlendMode::Alpha, .depthTest = true, .depthWrite = true}},
        namedSprites(sources.map.terrains), *art, cells_, lighting, maxTextureSide_);
  }
}

void MapRenderable::setShroud(const ShroudView* shroud) {
  // The old layer goes first, so null, or a map without shroud frames, leaves no shroud at all.
  shroudLayer_.reset();
  if (shroud && shroudFrames_) shroudLayer_.emplace(cells_, *shroud, *shroudFrames_, maxTextureSide_);
}

void MapRenderable::update() {
  // Taken once and handed to each layer, so that all of them work from the same set of changes.
  const LightingChange change = lighting_.takeChanges();
  if (!change.empty()) {
    tiles_.updateLighting(change);
    for (std::optional<MapSpriteLayer>* layer : {&overlays_, &smudges_, &terrain_}) {
      if (*layer) (*layer)->updateLighting(change);
    }
  }
  if (shroudLayer_) shroudLayer_->update();
}

void MapRenderable::draw(gl::Device& device, const MapCamera& camera) {
  if (!material_) material_.emplace();
  const glm::mat4 transform = camera.transform();
  const RowRange rows = visibleRows(camera);
  // The device keeps a running total, so the ground's share is a difference: 12 before and 15
  // after the tiles gives 3.
  const uint64_t before = device.stats().drawCalls;
  tiles_.draw(device, *material_, transform, palettes_.get(*theater_.isoPalette), rows);
  groundDrawCalls_ = device.stats().drawCalls - before;
  for (std::optional<MapSpriteLayer>* layer : {&overlays_, &smudges_, &terrain_}) {
    if (*layer) (*layer)->draw(device, *material_, transform, palettes_, rows);
  }
  if (shroudLayer_) shroudLayer_->draw(device, *material_, transform, palettes_.get(shroudPalette_), rows);
}

}  // namespace veldrun::render
