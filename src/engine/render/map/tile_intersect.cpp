#include "engine/render/map/tile_intersect.h"

#include <cmath>

#include "common/log.h"
#include "engine/data/formats/tmp/ramp_corners.h"

namespace veldrun::render {

namespace {

// Neighbouring outlines overlap by this much, so no point falls between them.
constexpr double kOverlap = 1.1;
// Points between cells are tried again this many levels higher, one at a time.
constexpr int kAttempts = 4;
// How far down and right of the start cell a raised cell may still cover the point.
constexpr int kRisingCandidates = 30;

double cross(glm::dvec2 a, glm::dvec2 b, glm::dvec2 p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

bool inTriangle(glm::dvec2 p, glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
  const double d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
  const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
  const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

}  // namespace

glm::dvec2 MapTileIntersectHelper::screenToWorldScreen(glm::dvec2 canvasPoint, double heightOffset) const {
  return camera_.canvasToScreen(canvasPoint) + glm::dvec2(0, heightOffset * Coords::HEIGHT_LEVEL_PIXELS);
}

bool MapTileIntersectHelper::holds(const MapCell& cell, glm::dvec2 screen, double heightOffset) const {
  const IsoCoords& iso = camera_.iso();
  const std::array<int, 4> raise = rampCorners(cell.rampType);  // left, top, right, bottom
  const double z = cell.tile.z + heightOffset;
  const double rx = cell.tile.rx, ry = cell.tile.ry;
  const glm::dvec2 top = iso.tile3dToScreen(rx, ry, z + raise[1]);
  const glm::dvec2 left = iso.tile3dToScreen(rx, ry + kOverlap, z + raise[0]);
  const glm::dvec2 right = iso.tile3dToScreen(rx + kOverlap, ry, z + raise[2]);
  const glm::dvec2 bottom = iso.tile3dToScreen(rx + kOverlap, ry + kOverlap, z + raise[3]);
  return inTriangle(screen, top, left, right) || inTriangle(screen, bottom, left, right);
}

std::vector<MapPoint> MapTileIntersectHelper::matchesAt(glm::dvec2 screen, double heightOffset) const {
  const glm::dvec2 world = camera_.iso().screenToWorld(screen.x, screen.y);
  const int rx = static_cast<int>(std::floor(world.x / Coords::LEPTONS_PER_TILE));
  const int ry = static_cast<int>(std::floor(world.y / Coords::LEPTONS_PER_TILE));
  std::vector<MapPoint> candidates;
  if (heightOffset == 0) {
    // Cells further down-right can rise into the point.
    for (int t = 0; t < kRisingCandidates; ++t) {
      candidates.push_back({rx + t, ry + t});
      candidates.push_back({rx + t + 1, ry + t});
      candidates.push_back({rx + t, ry + t + 1});
    }
  } else {
    const int radius = std::max(4, static_cast<int>(std::ceil(std::abs(heightOffset))) + 4);
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) candidates.push_back({rx + dx, ry + dy});
  }
  std::vector<MapPoint> matches;
  for (const MapPoint& candidate : candidates) {
    const MapCell* cell = cells_.at(candidate.rx, candidate.ry);
    if (cell && holds(*cell, screen, heightOffset)) matches.push_back(candidate);
  }
  // The last tested lies furthest in front.
  return {matches.rbegin(), matches.rend()};
}

std::vector<MapPoint> MapTileIntersectHelper::intersectTilesByScreenPos(glm::dvec2 canvasPoint,
                                                                        double heightOffset) const {
  const ViewRect& view = camera_.view();
  if (canvasPoint.x < view.x || canvasPoint.y < view.y || canvasPoint.x >= view.x + view.width ||
      canvasPoint.y >= view.y + view.height)
    return {};
  glm::dvec2 screen = screenToWorldScreen(canvasPoint, heightOffset);
  // The ground cell under the point may lie off the map while raised ground
  // in front of it, inside the map, is drawn there: the candidates decide.
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::vector<MapPoint> matches = matchesAt(screen, heightOffset);
    if (!matches.empty()) return matches;
    screen.y -= Coords::HEIGHT_LEVEL_PIXELS;
  }
  const glm::dvec2 world = camera_.iso().screenToWorld(screen.x, screen.y);
  log::debug("MapTileIntersectHelper", "Tile coordinates ({},{}) out of range",
             std::floor(world.x / Coords::LEPTONS_PER_TILE), std::floor(world.y / Coords::LEPTONS_PER_TILE));
  return {};
}

std::optional<MapPoint> MapTileIntersectHelper::getTileAtScreenPoint(glm::dvec2 canvasPoint,
                                                                     double heightOffset) const {
  std::vector<MapPoint> matches = intersectTilesByScreenPos(canvasPoint, heightOffset);
  if (matches.empty()) return std::nullopt;
  return matches.front();
}

glm::dvec2 MapTileIntersectHelper::getTileCenterScreenPoint(MapPoint cell, double heightOffset) const {
  const MapCell* found = cells_.at(cell.rx, cell.ry);
  const double z = (found ? found->tile.z : 0) + heightOffset;
  return camera_.screenToCanvas(camera_.iso().tile3dToScreen(cell.rx + 0.5, cell.ry + 0.5, z));
}

}  // namespace veldrun::render
