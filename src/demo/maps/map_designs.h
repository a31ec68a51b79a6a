// The demo's multiplayer maps as designs: size, start positions, high ground,
// lakes, roads, ore fields, hills and forests, placed in screen fractions so
// the layout reads the same on any map size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "demo/maps/terrain_plan.h"

namespace veldrun::demo {

struct ScreenPoint {
  double x;  // 0 left .. 1 right
  double y;  // 0 top .. 1 bottom
};

struct LakeDesign {
  ScreenPoint at;
  int radiusX;
  int radiusY;
};

struct RoadDesign {
  enum class Kind { AlongX, AlongY, Staircase } kind;
  ScreenPoint at;
  ScreenPoint to;  // Staircase only: the road's other end
  int length;      // AlongX/AlongY: cells on each side of `at`; Staircase: cells per leg
};

struct FieldDesign {
  ScreenPoint at;
  int radius;
  bool gems;
};

struct MapDesign {
  std::string section;   // its section in missions.pkt
  std::string fileName;  // e.g. "ridgeway.map"
  bool listNamesFile;    // missions.pkt gives File= (else the section name says it)
  std::string label;     // string label of the title, e.g. "MAP:Ridgeway"
  std::string title;
  int width;
  int height;
  std::vector<std::string> gameModes;  // map filters: "standard", "teamgame", ...
  std::vector<ScreenPoint> starts;
  std::vector<Plateau> plateaus;
  std::vector<RoadDesign> roads;
  std::vector<LakeDesign> lakes;
  std::vector<FieldDesign> fields;  // besides the ore field near every start
  int hills;
  int forests;
  uint32_t seed;
};

const std::vector<MapDesign>& demoMapDesigns();

// The map's ground, feature by feature. Throws std::logic_error when a design
// breaks the rules of the tiles.
TerrainPlan buildTerrain(const MapDesign& design);
// The start cells of a design, in waypoint order.
std::vector<MapPoint> startCells(const MapDesign& design);

}  // namespace veldrun::demo
