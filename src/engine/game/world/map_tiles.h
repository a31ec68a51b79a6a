// The map's tiles in dense arrays: by map coordinates (rx + ry · width) and
// by display coordinates. Built once from the map file and the theater's tile
// images; lookups off the map give nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/data/formats/map/map_contents.h"
#include "engine/game/world/tile.h"

namespace veldrun::game {

// What a tile image says about the ground.
struct TileImageFacts {
  int terrainType = static_cast<int>(TerrainType::Clear);
  int rampType = 0;
  int height = 0;
  bool cliffTile = false;  // one of the theater's cliff tiles
};

// The theater's tile images, as far as the simulation needs them.
class TileFactsSource {
 public:
  virtual ~TileFactsSource() = default;
  // Nothing when the theater has no such tile or sub-tile.
  virtual std::optional<TileImageFacts> lookup(int tileNum, int subTile) = 0;
};

class MapTiles {
 public:
  // Throws Error for a tile image with an unknown terrain type. A tile number
  // the theater lacks is clear ground (one warning per number); a ramp type
  // above 20 is flat (one warning per tile number).
  MapTiles(const MapContents& map, TileFactsSource& facts, double cliffBackImpassability);

  // Map size: the largest rx + 1 by the largest ry + 1.
  int width() const { return width_; }
  int height() const { return height_; }
  size_t count() const { return tiles_.size(); }

  Tile* getByMapCoords(int rx, int ry);
  const Tile* getByMapCoords(int rx, int ry) const;
  Tile* get(TileCoords c) { return getByMapCoords(c.rx, c.ry); }
  const Tile* get(TileCoords c) const { return getByMapCoords(c.rx, c.ry); }
  const Tile* getByDisplayCoords(int dx, int dy) const;
  // Tiles in map order (row by row of the stored grid).
  std::span<Tile> all() { return tiles_; }
  std::span<const Tile> all() const { return tiles_; }
  // The dense slot of a tile (0 .. count − 1), for per-tile arrays.
  size_t slotOf(const Tile& tile) const { return static_cast<size_t>(&tile - tiles_.data()); }

  // The stand-in for coordinates off the map: Rock, terrain Rock1, height 0.
  const Tile& placeholder() const { return placeholder_; }
  // The tile, or the placeholder for coordinates off the map.
  const Tile& getOrPlaceholder(TileCoords c) const;

  // The neighbour of a tile in a direction; nothing off the map.
  const Tile* neighbour(const Tile& from, Direction direction) const;

 private:
  void applyCliffBackImpassability(const std::vector<TileImageFacts>& facts);

  int width_ = 0;
  int height_ = 0;
  std::vector<Tile> tiles_;
  std::vector<int32_t> byMapCoords_;  // slot or −1
  int displayWidth_ = 0;
  int displayHeight_ = 0;
  std::vector<int32_t> byDisplayCoords_;
  Tile placeholder_;
};

}  // namespace veldrun::game
