// One map cell as the simulation sees it: where it is, what its image says
// about the ground, and the land type its occupants currently give it.
#pragma once

#include <optional>
#include <string>

#include "engine/game/world/coords.h"
#include "engine/game/world/terrain.h"

namespace veldrun::game {

struct Tile {
  int rx = 0;
  int ry = 0;
  int dx = 0;
  int dy = 0;
  int z = 0;
  int tileNum = 0;
  int subTile = 0;
  TerrainType terrainType = TerrainType::Clear;
  int rampType = 0;
  // The land type its terrain gives, before occupants change it.
  LandType terrainLandType = LandType::Clear;
  LandType landType = LandType::Clear;
  std::optional<LandType> onBridgeLandType;
  std::optional<std::string> tag;  // trigger tag id
  // A stand-in for coordinates off the map (a building centre past the edge).
  bool placeholder = false;

  TileCoords coords() const { return {rx, ry}; }
};

}  // namespace veldrun::game
