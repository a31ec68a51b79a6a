// The radar's colour of every map cell: the most important object on it
// (technos in their owner's colour above everything, aircraft first, then
// walls, ore and terrain objects in their fixed colours), else the cell
// picture's radar colour at half brightness.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/data/formats/palette/color.h"
#include "engine/render/map/map_cells.h"

namespace veldrun::render {

struct MinimapObject {
  enum class Kind { Techno, Aircraft, Wall, Ore, TerrainObject, OtherOverlay };
  Kind kind = Kind::TerrainObject;
  MapPoint cell;
  Color ownerColor = {};  // technos and aircraft
  std::string name = {};  // walls: their type decides the colour
  bool paradropPlane = false;
};

struct MinimapCellColor {
  Color color;
  bool aboveShroud = false;  // shown even over unexplored ground (the paradrop plane)
  bool hasTechno = false;
};

// The colour of a wall type on the radar.
Color wallRadarColor(std::string_view name);

class MinimapColors {
 public:
  MinimapColors(const MapCells& cells, const std::vector<MinimapObject>& objects);
  // Null off the map.
  const MinimapCellColor* at(MapPoint cell) const;

 private:
  const MapCells& cells_;
  std::vector<MinimapCellColor> colors_;  // in the cells' order
};

}  // namespace veldrun::render
