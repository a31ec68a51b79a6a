// What the ground of a tile is: the terrain type its tile image gives, the
// land type derived from it, the movement zone of a land type and the
// height of a point on a ramp.
#pragma once

#include <optional>
#include <string_view>

#include "engine/rules/rules_enums.h"

namespace veldrun::game {

using rules::LandType;

// The terrain types of tile images, by their stored numbers.
enum class TerrainType {
  Default = 0,
  Tunnel = 5,
  Railroad = 6,
  Rock1 = 7,
  Rock2 = 8,
  Water = 9,
  Shore = 10,
  Pavement = 11,
  Dirt = 12,
  Clear = 13,
  Rough = 14,
  Cliff = 15,
};

// Nothing for a number that is no terrain type.
std::optional<TerrainType> terrainTypeFromNumber(int number);
std::string_view terrainTypeName(TerrainType type);
LandType landTypeOf(TerrainType type);
std::string_view landTypeName(LandType type);

enum class ZoneType { Ground = 0, Air = 1, Water = 2 };
std::string_view zoneTypeName(ZoneType zone);
// Water for Water and Beach, Ground otherwise.
ZoneType zoneTypeOf(LandType land);

// Ramp types 0 (flat) .. 20.
inline constexpr int kMaxRampType = 20;
// Height levels added at fractions (u, v) of a tile of this ramp type; a
// type outside 0..20 counts as flat.
double rampHeightAt(int rampType, double u, double v);

}  // namespace veldrun::game
