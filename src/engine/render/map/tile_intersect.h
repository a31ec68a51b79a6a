// The hit test from a point of the canvas to the map cell drawn there: the
// cells whose outline (the diamond with its corners raised as the cell's
// ramp raises them) holds the point, highest and front-most first.
#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <vector>

#include "engine/data/formats/map/map_records.h"
#include "engine/render/coords/map_camera.h"
#include "engine/render/map/map_cells.h"

namespace veldrun::render {

class MapTileIntersectHelper {
 public:
  MapTileIntersectHelper(const MapCells& cells, const MapCamera& camera) : cells_(cells), camera_(camera) {}

  // Every cell whose outline, lifted by `heightOffset` levels, holds the
  // canvas point; the front-most first. Nothing when the point lies outside
  // the world view or no cell of the map is drawn there.
  std::vector<MapPoint> intersectTilesByScreenPos(glm::dvec2 canvasPoint, double heightOffset = 0) const;
  std::optional<MapPoint> getTileAtScreenPoint(glm::dvec2 canvasPoint, double heightOffset = 0) const;
  // The canvas pixel of a cell's centre at its height plus `heightOffset`.
  glm::dvec2 getTileCenterScreenPoint(MapPoint cell, double heightOffset = 0) const;
  // The screen point (art pixels from the world origin) under a canvas point.
  glm::dvec2 screenToWorldScreen(glm::dvec2 canvasPoint, double heightOffset = 0) const;

 private:
  std::vector<MapPoint> matchesAt(glm::dvec2 screen, double heightOffset) const;
  bool holds(const MapCell& cell, glm::dvec2 screen, double heightOffset) const;

  const MapCells& cells_;
  const MapCamera& camera_;
};

}  // namespace veldrun::render
