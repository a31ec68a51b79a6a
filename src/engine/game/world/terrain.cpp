/*
 * Answers questions about terrain from two constant tables. One row per terrain type ties its
 * number, name and land type together, so a new type needs only its enumerator and a row; the
 * other table holds ramp corners that are blended into a height.
 */
#include "engine/game/world/terrain.h"

#include <array>

namespace veldrun::game {

namespace {

struct TerrainEntry {
  TerrainType type;
  std::string_view name;
  LandType land;
};

// The first row doubles as the fallback of entryOf, so Default has to stay there.
constexpr std::array<TerrainEntry, 12> kTerrainTypes = {{
    {TerrainType::Default, "Default", LandType::Clear},
    {TerrainType::Tunnel, "Tunnel", LandType::Cliff},
    {TerrainType::Railroad, "Railroad", LandType::Railroad},
    {TerrainType::Rock1, "Rock1", LandType::Rock},
    {TerrainType::Rock2, "Rock2", LandType::Rock},
    {TerrainType::Water, "Water", LandType::Water},
    {TerrainType::Shore, "Shore", LandType::Beach},
    {TerrainType::Pavement, "Pavement", LandType::Road},
    {TerrainType::Dirt, "Dirt", LandType::Road},
    {TerrainType::Clear, "Clear", LandType::Clear},
    {TerrainType::Rough, "Rough", LandType::Rough},
    {TerrainType::Cliff, "Cliff", LandType::Cliff},
}};

// Searches instead of indexing because the enum's numbers jump from 0 to 5.
const TerrainEntry& entryOf(TerrainType type) {
  for (const TerrainEntry& entry : kTerrainTypes) {
    if (entry.type == type) return entry;
  }
  return kTerrainTypes[0];
}

// Corner heights per ramp type, in the order the blend reads them.
constexpr std::array<std::array<int, 4>, kMaxRampType + 1> kRampCorners = {{
    {0, 0, 0, 0}, {0, 0, 1, 1}, {1, 0, 0, 1}, {1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 0, 1}, {1, 0, 0, 0},
    {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 0}, {0, 1, 1, 1}, {1, 0, 1, 2},
    {2, 1, 0, 1}, {1, 2, 1, 0}, {0, 1, 2, 1}, {1, 0, 1, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}, {0, 1, 0, 1},
}};

}  // namespace

std::optional<TerrainType> terrainTypeFromNumber(int number) {
  for (const TerrainEntry& entry : kTerrainTypes) {
    if (static_cast<int>(entry.type) == number) return entry.type;
  }
  return std::nullopt;
}

std::string_view terrainTypeName(TerrainType type) {
  return entryOf(type).name;
}
LandType landTypeOf(TerrainType type) {
  return entryOf(type).land;
}
std::string_view landTypeName(LandType type) {
  return rules::enumName(type);
}

std::string_view zoneTypeName(ZoneType zone) {
  switch (zone) {
    case ZoneType::Ground:
      return "Ground";
    case ZoneType::Air:
      return "Air";
    case ZoneType::Water:
      return "Water";
  }
  // Reached only by a value outside the enumerators.
  return "Ground";
}

ZoneType zoneTypeOf(LandType land) {
  return land == LandType::Water || land == LandType::Beach ? ZoneType::Water : ZoneType::Ground;
}

// Blends the four corners linearly: c[1] is the height at (0,0), c[2] at (1,0), c[0] at (0,1) and
// c[3] at (1,1). Ramp 1 has 0, 0, 1, 1, which reduces to u, so u = 0.25 gives 0.25 for any v.
double rampHeightAt(int rampType, double u, double v) {
  if (rampType < 0 || rampType > kMaxRampType) return 0;
  const std::array<int, 4>& c = kRampCorners[static_cast<size_t>(rampType)];
  return c[1] * (1 - u) * (1 - v) + c[2] * u * (1 - v) + c[0] * (1 - u) * v + c[3] * u * v;
}

}  // namespace veldrun::game
