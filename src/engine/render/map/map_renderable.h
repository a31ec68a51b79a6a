// The map as the world view draws it, in its draw order: the ground (one
// mesh), overlays (walls, ore), smudges, terrain objects (trees, rocks) and
// the shroud over what the player has not explored. It only reads the map,
// the theater's art and the lighting; it never changes the simulation.
#pragma once

#include <memory>
#include <optional>

#include "engine/data/formats/shp/shp_file.h"
#include "engine/data/theater/theater.h"
#include "engine/render/coords/map_camera.h"
#include "engine/render/gl/device.h"
#include "engine/render/gl/materials.h"
#include "engine/render/gl/palette_textures.h"
#include "engine/render/lighting/lighting.h"
#include "engine/render/map/map_cells.h"
#include "engine/render/map/map_sprite_layer.h"
#include "engine/render/map/tile_layer.h"
#include "engine/render/shroud/shroud_layer.h"

namespace veldrun::render {

struct MapRenderableSources {
  const MapContents& map;
  const TileSets* tiles = nullptr;          // the map's theater; null when it could not be loaded
  const TileSets* fallbackTiles = nullptr;  // clear ground comes from these then
  const Theater& theater;                   // palettes (the map's theater, else the fallback)
  MapSpriteArtLookup* art = nullptr;        // null: no decorations
  std::shared_ptr<const ShpFile> shroudFrames = nullptr;  // null: no shroud layer
  int maxTextureSide = 8192;
};

class MapRenderable {
 public:
  MapRenderable(const MapRenderableSources& sources, Lighting& lighting);

  const MapCells& cells() const { return cells_; }
  TileLayer& tileLayer() { return tiles_; }
  MapSpriteLayer* terrainLayer() { return terrain_ ? &*terrain_ : nullptr; }
  MapSpriteLayer* overlayLayer() { return overlays_ ? &*overlays_ : nullptr; }
  MapSpriteLayer* smudgeLayer() { return smudges_ ? &*smudges_ : nullptr; }
  ShroudLayer* shroudLayer() { return shroudLayer_ ? &*shroudLayer_ : nullptr; }

  // The player's shroud to draw over the map; null shows everything.
  void setShroud(const ShroudView* shroud);
  // Once per frame: applies lighting and shroud changes.
  void update();
  // Draws every layer into the bound target through the camera.
  void draw(gl::Device& device, const MapCamera& camera);
  // How many draw calls the ground took in the last draw.
  uint64_t groundDrawCalls() const { return groundDrawCalls_; }

 private:
  Lighting& lighting_;
  const Theater& theater_;
  std::shared_ptr<const ShpFile> shroudFrames_;
  int maxTextureSide_;
  MapCells cells_;
  TileLayer tiles_;
  std::optional<MapSpriteLayer> overlays_, smudges_, terrain_;
  std::optional<ShroudLayer> shroudLayer_;
  Palette shroudPalette_;
  std::optional<gl::PaletteMaterial> material_;
  gl::PaletteTextures palettes_;
  uint64_t groundDrawCalls_ = 0;
};

}  // namespace veldrun::render
