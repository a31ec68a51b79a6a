/*
 * Turns a building's light keys into a list of cells with the light each receives. The list holds
 * plain values and is not clipped to the map, so it can name cells beyond the edge.
 */
#include "engine/render/lighting/building_lights.h"

#include <algorithm>
#include <cmath>

#include "engine/data/formats/map/map_file.h"

namespace veldrun::render {

LightSource lightSourceOf(const rules::TechnoRules& building) {
  return {building.lightVisibility, building.lightIntensity, building.lightRedTint, building.lightGreenTint,
          building.lightBlueTint};
}

std::vector<std::pair<MapPoint, TileLight>> buildingTileLights(const LightSource& building, MapPoint cell) {
  const double reach = building.visibility;
  // Intensity is tested by magnitude, so a negative one passes and darkens.
  if (reach == 0 || std::abs(building.intensity) < 0.001 || !std::isfinite(reach)) return {};
  // 256 leptons make one cell. A reach of 512 gives radius 2: the centre gets factor 1, a cell at
  // distance 1 gets (512 - 256) / 512 = 0.5, and distance 2 is left out.
  const double radius = reach / 256;
  // No light reaches beyond the largest map.
  const int span = static_cast<int>(std::min(std::ceil(std::abs(radius)), double{kMaxMapSide}));
  std::vector<std::pair<MapPoint, TileLight>> lights;
  for (int dy = -span; dy <= span; ++dy) {
    for (int dx = -span; dx <= span; ++dx) {
      const double distance = std::sqrt(static_cast<double>(dx * dx + dy * dy));
      if (distance >= radius) continue;
      const double c = (reach - 256 * distance) / reach;
      lights.push_back({{cell.rx + dx, cell.ry + dy},
                        {c * building.red, c * building.green, c * building.blue, c * building.intensity}});
    }
  }
  return lights;
}

}  // namespace veldrun::render
