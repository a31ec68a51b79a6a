/*
 * Converts between leptons, cells, scene points and the pixels of the isometric art. The cell and
 * scene conversions go through worldToScreen, which measures from the map's origin, and height
 * only shifts the result upwards.
 */
#include "engine/render/coords/iso_coords.h"

#include <cmath>

namespace veldrun::render {

IsoCoords IsoCoords::forMap(const MapRect& fullSize) {
  return IsoCoords({0, fullSize.width * Coords::LEPTONS_PER_TILE / 2});
}

glm::dvec2 IsoCoords::worldToScreen(double wx, double wy) const {
  const double x = (wx - origin_.x) / Coords::ISO_WORLD_SCALE;
  const double y = (wy - origin_.y) / Coords::ISO_WORLD_SCALE;
  return {x - y, (x + y) / 2};
}

// Solves worldToScreen for the ground at height 0, where x − y is sx and x + y is 2 × sy.
glm::dvec2 IsoCoords::screenToWorld(double sx, double sy) const {
  return {(sx + 2 * sy) / 2 * Coords::ISO_WORLD_SCALE + origin_.x,
          (2 * sy - sx) / 2 * Coords::ISO_WORLD_SCALE + origin_.y};
}

glm::dvec2 IsoCoords::tileToScreen(double rx, double ry) const {
  const glm::dvec2 world = Coords::tileToWorld(rx, ry);
  return worldToScreen(world.x, world.y);
}

glm::dvec2 IsoCoords::tile3dToScreen(double rx, double ry, double z) const {
  return tileToScreen(rx, ry) - glm::dvec2(0, tileHeightToScreen(z));
}

glm::dvec2 IsoCoords::vecWorldToScreen(const glm::dvec3& scene) const {
  // One level of scene height, about 104.5 units, lifts the point 15 pixels.
  return worldToScreen(scene.x, scene.z) -
         glm::dvec2(0, tileHeightToScreen(Coords::worldToTileHeight(scene.y)));
}

glm::dvec2 IsoCoords::screenDistanceToWorld(double dx, double dy) {
  // Rounds down to whole leptons, for negative offsets too.
  return {std::floor((dx + 2 * dy) / 2 * Coords::ISO_WORLD_SCALE),
          std::floor((2 * dy - dx) / 2 * Coords::ISO_WORLD_SCALE)};
}

ScreenRect mapRectToScreen(const IsoCoords& iso, const MapRect& fullSize, const MapRect& rect) {
  // The diamond grid's first place (column 0, row 0) is the cell (1, W); its
  // diamond's left corner is the map's left edge, its top corner the top edge.
  const glm::dvec2 firstTop = iso.tileToScreen(1, fullSize.width);
  // With a full width of 100 the top corner is (−1470, 765), so the left edge is −1500 and a
  // rectangle at column 2 starts at −1380.
  const double left = firstTop.x - Coords::ISO_TILE_SIZE;
  const glm::ivec2 cell = IsoCoords::getScreenTileSize();
  return {left + rect.x * cell.x, firstTop.y + rect.y * cell.y, static_cast<double>(rect.width) * cell.x,
          static_cast<double>(rect.height) * cell.y};
}

}  // namespace veldrun::render
