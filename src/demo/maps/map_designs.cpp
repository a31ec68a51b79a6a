/*
 * Holds the fixed map designs and turns a design into a terrain plan. Designs place features in
 * screen fractions; buildTerrain converts them to cells through a MapGrid of the design's size and
 * hands them to the plan in a set order: high ground, start areas, roads, ore, lakes, hills, then
 * forests. Tree names and ore overlay ids come from the catalog. Ore fields, hills and forests get
 * seeds derived from the design's own, so a design passes on the same numbers in every run.
 */
#include "demo/maps/map_designs.h"

#include <cmath>
#include <stdexcept>

#include "demo/catalog/demo_catalog.h"

namespace veldrun::demo {

namespace {

constexpr int kStartAreaRadius = 5;
// More than the start area's and the ore field's radius together (5 + 4 = 9), so the two do not
// meet on a straight line along an axis.
constexpr int kStartOreDistance = 10;
constexpr int kStartOreRadius = 4;

// High ground in both top corners: each steps in towards its corner and has
// a slope up at the end that reaches the map's side edge.
std::vector<Plateau> twinPlateaus(int width, std::vector<PlateauStep> steps) {
  // Reads the last step, so the list must not be empty. Both corners share the value; for Ridgeway
  // it is 20 + 56 - 1 - 6 = 69.
  const int passFrom = steps.back().limit + width - 1 - 6;
  return {Plateau{true, steps, passFrom}, Plateau{false, steps, passFrom}};
}

std::vector<std::string> groupNames(TerrainObjectKind kind) {
  std::vector<std::string> names;
  for (const TerrainObjectEntry& object : demoTerrainObjects()) {
    if (object.kind == kind) names.push_back(object.name);
  }
  return names;
}

std::vector<int> overlayIdsOf(Mineral mineral) {
  std::vector<int> ids;
  for (const MineralEntry& entry : demoMinerals()) {
    if (entry.mineral == mineral) ids.push_back(entry.overlayId);
  }
  return ids;
}

// Walks in turns along x and y, each leg cut short at the target. From (10,10) to (15,13) with
// legs of 3 the points are (10,10), (13,10), (13,13), (15,13). The leg must be positive, or the
// loop never ends.
std::vector<MapPoint> staircase(MapPoint from, MapPoint to, int leg) {
  if (to.rx < from.rx || to.ry < from.ry)
    throw std::logic_error("A staircase road must run towards +x and +y");
  std::vector<MapPoint> points{from};
  MapPoint at = from;
  bool alongX = true;
  while (at.rx != to.rx || at.ry != to.ry) {
    if (alongX && at.rx != to.rx) {
      at.rx = std::min(to.rx, at.rx + leg);
      points.push_back(at);
    } else if (!alongX && at.ry != to.ry) {
      at.ry = std::min(to.ry, at.ry + leg);
      points.push_back(at);
    }
    // Flips even when no point was added: once one axis is done its turns pass empty, and the
    // other axis goes on alone.
    alongX = !alongX;
  }
  return points;
}

// Scales the straight line in cell coordinates to the asked length: (10,10) to (40,50) is 50 long,
// so 10 cells lead to (16,18). A target nearer than that is overshot.
MapPoint towards(MapPoint from, MapPoint to, int cells) {
  const double dx = to.rx - from.rx, dy = to.ry - from.ry;
  // Equal points have length 0; the lower bound of 1 avoids dividing by it, and the result is then
  // the start itself.
  const double length = std::max(1.0, std::sqrt(dx * dx + dy * dy));
  return {from.rx + static_cast<int>(std::lround(dx * cells / length)),
          from.ry + static_cast<int>(std::lround(dy * cells / length))};
}

}  // namespace

const std::vector<MapDesign>& demoMapDesigns() {
  static const std::vector<MapDesign> kDesigns = [] {
    using Kind = RoadDesign::Kind;
    std::vector<MapDesign> designs;
    // Values go by position in the field order of MapDesign, so a change of that order must be
    // repeated in each design. The left and right halves mirror each other, which swaps rx and ry:
    // the starts land on (46,79) and (79,46).
    designs.push_back({"RIDGEWAY",
                       "ridgeway.map",
                       false,
                       "MAP:Ridgeway",
                       "Ridgeway",
                       56,
                       48,
                       {"standard", "duel", "megawealth", "meatgrind"},
                       {{0.2, 0.72}, {0.8, 0.72}},
                       twinPlateaus(56, {{0, 24}, {58, 20}}),
                       {{Kind::Staircase, {0.5, 0.06}, {0.5, 0.96}, 6}},
                       {{{0.32, 0.5}, 5, 4}, {{0.68, 0.5}, 4, 5}},
                       {{{0.5, 0.3}, 3, true}, {{0.1, 0.12}, 3, false}, {{0.9, 0.12}, 3, false}},
                       8,
                       18,
                       0x52494447u});
    // Both roads cross at the middle cell (65,65) and reach 22 cells to each side. AlongX runs
    // from (43,65) to (87,65), which is a diagonal on the screen.
    designs.push_back({"CROSSROADS",
                       "crossroads.map",
                       false,
                       "MAP:Crossroads",
                       "Crossroads",
                       64,
                       64,
                       {"standard", "teamgame", "megawealth", "meatgrind", "cooperative"},
                       {{0.5, 0.15}, {0.86, 0.5}, {0.5, 0.86}, {0.14, 0.5}},
                       twinPlateaus(64, {{0, 18}, {66, 15}}),
                       {{Kind::AlongX, {0.5, 0.5}, {}, 22}, {Kind::AlongY, {0.5, 0.5}, {}, 22}},
                       {{{0.5, 0.36}, 4, 4}, {{0.64, 0.5}, 4, 4}, {{0.5, 0.64}, 4, 4}, {{0.36, 0.5}, 4, 4}},
                       {{{0.07, 0.07}, 3, true}, {{0.93, 0.07}, 3, true}},
                       10,
                       24,
                       0x43524f53u});
    // The eight starts go clockwise in steps of 45 degrees on an ellipse around (0.5, 0.58) with
    // half-axes 0.36 and 0.32, e.g. 0.5 + 0.36 * 0.707 = 0.755.
    designs.push_back({"HIGHLAND",
                       "highland.map",
                       true,
                       "MAP:HighlandCircle",
                       "Highland Circle",
                       80,
                       80,
                       {"standard", "teamgame", "megawealth"},
                       {{0.86, 0.58},
                        {0.755, 0.806},
                        {0.5, 0.9},
                        {0.245, 0.806},
                        {0.14, 0.58},
                        {0.245, 0.354},
                        {0.5, 0.26},
                        {0.755, 0.354}},
                       twinPlateaus(80, {{0, 46}, {70, 40}, {100, 34}}),
                       {{Kind::AlongX, {0.5, 0.58}, {}, 26}, {Kind::AlongY, {0.5, 0.58}, {}, 26}},
                       {{{0.5, 0.42}, 4, 4}, {{0.66, 0.58}, 4, 4}, {{0.5, 0.74}, 4, 4}, {{0.34, 0.58}, 4, 4}},
                       {{{0.18, 0.12}, 4, true}, {{0.82, 0.12}, 4, true}, {{0.5, 0.58}, 3, true}},
                       14,
                       36,
                       0x48494748u});
    return designs;
  }();
  return kDesigns;
}

std::vector<MapPoint> startCells(const MapDesign& design) {
  const MapGrid grid(design.width, design.height);
  std::vector<MapPoint> starts;
  for (const ScreenPoint& start : design.starts) starts.push_back(grid.atScreenFraction(start.x, start.y));
  return starts;
}

TerrainPlan buildTerrain(const MapDesign& design) {
  const MapGrid grid(design.width, design.height);
  auto cell = [&](ScreenPoint p) { return grid.atScreenFraction(p.x, p.y); };
  TerrainPlan plan(grid);
  for (const Plateau& plateau : design.plateaus) plan.addPlateau(plateau);
  const std::vector<MapPoint> starts = startCells(design);
  for (MapPoint start : starts) plan.reserveArea(start, kStartAreaRadius);
  for (const RoadDesign& road : design.roads) {
    const MapPoint at = cell(road.at);
    switch (road.kind) {
      case RoadDesign::Kind::AlongX:
        plan.addRoad({{at.rx - road.length, at.ry}, {at.rx + road.length, at.ry}});
        break;
      case RoadDesign::Kind::AlongY:
        plan.addRoad({{at.rx, at.ry - road.length}, {at.rx, at.ry + road.length}});
        break;
      case RoadDesign::Kind::Staircase:
        plan.addRoad(staircase(at, cell(road.to), road.length));
        break;
    }
  }
  // An ore field on the way from every start to the middle of the map.
  const MapPoint middle = cell({0.5, 0.5});
  const std::vector<int> ore = overlayIdsOf(Mineral::Ore), gems = overlayIdsOf(Mineral::Gems);
  // Counted up before each field, so no two fields of a map share a seed: Ridgeway's two start
  // fields take seed + 1 and + 2, its three designed fields + 3 to + 5.
  uint32_t fieldSeed = design.seed;
  for (MapPoint start : starts)
    plan.addOreField(towards(start, middle, kStartOreDistance), kStartOreRadius, ore, ++fieldSeed);
  for (const FieldDesign& field : design.fields)
    plan.addOreField(cell(field.at), field.radius, field.gems ? gems : ore, ++fieldSeed);
  for (const LakeDesign& lake : design.lakes) plan.addLake(cell(lake.at), lake.radiusX, lake.radiusY);
  plan.addHills(design.hills * 3 / 4, 1, 1, design.seed ^ 0x1111u);
  // Takes the remainder instead of a quarter, so rounding loses no hill: 10 hills split into 7 and
  // 3.
  plan.addHills(design.hills - design.hills * 3 / 4, 2, 2, design.seed ^ 0x2222u);
  std::vector<std::string> woods = groupNames(TerrainObjectKind::BroadTree);
  for (const std::string& pine : groupNames(TerrainObjectKind::TallPine)) woods.push_back(pine);
  // The three calls use different XOR constants so that their seeds differ. Counts round down: 18
  // gives 18 for trees, 9 for bushes and 4 for boulders.
  plan.addForests(design.forests, 3, woods, design.seed ^ 0x3333u);
  plan.addForests(design.forests / 2, 2, groupNames(TerrainObjectKind::Bush), design.seed ^ 0x4444u);
  plan.addForests(design.forests / 4, 1, groupNames(TerrainObjectKind::Boulder), design.seed ^ 0x5555u);
  return plan;
}

}  // namespace veldrun::demo
