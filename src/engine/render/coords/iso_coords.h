// Screen pixels of the isometric art for one map: every conversion is
// relative to the map's world origin, (0, full width in cells × 256 / 2)
// in leptons, whose screen position is (0, 0).
#pragma once

#include <glm/glm.hpp>

#include "engine/data/formats/map/map_records.h"
#include "engine/render/coords/coords.h"

namespace veldrun::render {

// A rectangle of screen pixels.
struct ScreenRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool operator==(const ScreenRect&) const = default;
};

class IsoCoords {
 public:
  explicit IsoCoords(glm::dvec2 worldOrigin) : origin_(worldOrigin) {}
  // The origin of a map whose full rectangle is `fullSize` cells wide.
  static IsoCoords forMap(const MapRect& fullSize);

  const glm::dvec2& worldOrigin() const { return origin_; }

  glm::dvec2 worldToScreen(double wx, double wy) const;
  glm::dvec2 screenToWorld(double sx, double sy) const;
  glm::dvec2 tileToScreen(double rx, double ry) const;
  // Moves up by 15 pixels a level.
  glm::dvec2 tile3dToScreen(double rx, double ry, double z) const;
  static double tileHeightToScreen(double z) { return z * Coords::HEIGHT_LEVEL_PIXELS; }
  // A scene point: the ground from x and z, raised by its height.
  glm::dvec2 vecWorldToScreen(const glm::dvec3& scene) const;
  // The screen position of leptons (0, 0): what camera pans are measured from.
  glm::dvec2 originScreenPosition() const { return worldToScreen(0, 0); }

  // A flat cell's diamond; also the unit of the map's rectangles.
  static glm::ivec2 getScreenTileSize() { return {60, 30}; }
  // The lepton offset of a pixel offset: (30, 15) is (256, 0), one cell along x.
  static glm::dvec2 screenDistanceToWorld(double dx, double dy);

 private:
  glm::dvec2 origin_;
};

// The pixels a map rectangle (in the map file's units: a full cell width,
// 60 pixels, across and a cell row, 30 pixels, down, counted from the map's
// top-left corner) covers on screen at height 0.
ScreenRect mapRectToScreen(const IsoCoords& iso, const MapRect& fullSize, const MapRect& rect);

}  // namespace veldrun::render
