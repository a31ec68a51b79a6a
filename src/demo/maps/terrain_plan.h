// The ground of a demo map before it becomes tiles: what each cell is
// (clear, high ground, cliff, slope, water, shore, road, ore field) at which
// height, built feature by feature, then turned into tile records from the
// temperate tile sets. The features keep to the rules the tiles allow: high
// ground only behind cliffs that face the viewer (their back reaches the map
// edge), smooth hills whose corners differ by one level, coasts through cell
// centres, roads that only turn the ways the road tiles turn.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "demo/maps/map_grid.h"
#include "demo/theater/tile_catalog.h"
#include "engine/data/formats/map/map_records.h"

namespace veldrun::demo {

inline constexpr int kCliffHeight = 4;  // levels a cliff tile's face rises

enum class Ground : uint8_t { Clear, High, Cliff, Slope, Hill, Water, Shore, Road, OreField };

struct PlanCell {
  Ground ground = Ground::Clear;
  int z = 0;
  int ramp = 0;           // ramp type 0..20 for slopes and hills
  int tileIndex = 0;      // within the ground's set (cliff, shore and road pieces)
  bool reserved = false;  // kept open: start areas and road margins
  bool treeOk = true;     // terrain objects may stand here
};

// High ground in a top corner of the screen: cells with rx below a limit
// that steps down as ry grows ("left"), or ry below a limit stepping down as
// rx grows ("right"). A slope at the far end leads up to it.
struct PlateauStep {
  int from;   // first ry (left) or rx (right) of this step
  int limit;  // the high ground is below this rx (left) or ry (right)
};
struct Plateau {
  bool left = true;
  std::vector<PlateauStep> steps;  // `from` increasing, `limit` decreasing
  int passFrom = 0;                // slope from this ry (left) / rx (right) to the map edge; 0 for none
};

class TerrainPlan {
 public:
  explicit TerrainPlan(MapGrid grid);

  const MapGrid& grid() const { return grid_; }
  bool contains(MapPoint cell) const { return grid_.contains(cell); }
  PlanCell& at(MapPoint cell) { return cells_[static_cast<size_t>(grid_.indexOf(cell))]; }
  const PlanCell& at(MapPoint cell) const { return cells_[static_cast<size_t>(grid_.indexOf(cell))]; }
  // Low, open, flat clear ground within `margin` cells of `cell` (all of it).
  bool isOpen(MapPoint cell, int margin) const;

  void addPlateau(const Plateau& plateau);
  void reserveArea(MapPoint centre, int radius);
  // A road through the points in order; each leg goes along +x or +y.
  void addRoad(const std::vector<MapPoint>& points);
  // An ore (or gem) field: ore-field ground with overlays whose density falls
  // from the centre. `overlayIds` are the variants to scatter.
  void addOreField(MapPoint centre, int radius, const std::vector<int>& overlayIds, uint32_t seed);
  // A lake: water where the ellipse covers cell corners, shores around it.
  void addLake(MapPoint centre, int radiusX, int radiusY);
  // Smooth hills of `height` levels at random open places.
  void addHills(int count, int height, int radius, uint32_t seed);
  // Clusters of terrain objects on open flat ground.
  void addForests(int clusters, int radius, const std::vector<std::string>& kinds, uint32_t seed);

  const std::vector<MapOverlay>& overlays() const { return overlays_; }
  // Terrain objects: cell and type name.
  const std::vector<std::pair<MapPoint, std::string>>& terrainObjects() const { return terrainObjects_; }

  // The tile records (tile numbers from the catalog). Throws std::logic_error
  // when a feature broke the tiles' rules (a drop without a cliff face, a ramp
  // shape no tile has).
  std::vector<MapTile> tiles(const TileCatalog& catalog) const;

 private:
  // Corner heights: left, top, right, bottom.
  std::array<int, 4> corners(MapPoint cell) const;
  // Cell corners are indexed like cells: corner (rx, ry) is the top corner of cell (rx, ry).
  size_t vertexIndex(MapPoint corner) const;
  void setRoadLink(MapPoint cell, int link);
  void resolveCliffs();
  void resolveShores();
  void checkSeams() const;

  MapGrid grid_;
  std::vector<PlanCell> cells_;
  std::vector<uint8_t> roadLinks_;     // per cell: 1 −x, 2 +x, 4 −y, 8 +y
  std::vector<uint8_t> waterCorners_;  // per vertex (indexed like cells): 1 water
  std::vector<int> hillCorners_;       // per vertex: height of the hills
  std::vector<MapOverlay> overlays_;
  std::vector<std::pair<MapPoint, std::string>> terrainObjects_;
};

}  // namespace veldrun::demo
