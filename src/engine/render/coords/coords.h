// The three spaces the renderer converts between: map cells and leptons
// (the simulation's world, 256 leptons per cell), scene units (the 3-D
// scene the camera looks at: ground in x–z, height in y) and screen pixels
// (the art's isometric grid: a flat cell is a 60 × 30 diamond, a height
// level 15 pixels).
#pragma once

#include <glm/glm.hpp>

#include <numbers>

namespace veldrun::render {

struct Coords {
  // Half the pixel width of a cell diamond; also its pixel height.
  static constexpr double ISO_TILE_SIZE = 30;
  // Leptons per cell edge; also scene units per cell edge.
  static constexpr double LEPTONS_PER_TILE = 256;
  // Scene units per art pixel before the camera's foreshortening.
  static constexpr double ISO_WORLD_SCALE = LEPTONS_PER_TILE / ISO_TILE_SIZE;
  static constexpr double ISO_CAMERA_ALPHA = std::numbers::pi / 6;  // pitch
  static constexpr double ISO_CAMERA_BETA = std::numbers::pi / 4;   // yaw
  static constexpr double COS_ISO_CAMERA_BETA = std::numbers::sqrt2 / 2;
  static constexpr double SIN_ISO_CAMERA_ALPHA = 0.5;
  static constexpr double COS_ISO_CAMERA_ALPHA = std::numbers::sqrt3 / 2;
  // Vertical scale of height levels: cos β / cos α.
  static constexpr double zScale = COS_ISO_CAMERA_BETA / COS_ISO_CAMERA_ALPHA;
  // Pixels per height level.
  static constexpr double HEIGHT_LEVEL_PIXELS = 15;

  static double getWorldTileSize() { return LEPTONS_PER_TILE; }
  // Cell → ground point in leptons (x, y).
  static glm::dvec2 tileToWorld(double rx, double ry) {
    return {rx * LEPTONS_PER_TILE, ry * LEPTONS_PER_TILE};
  }
  // Height levels ↔ scene height (≈ 104.5 units a level).
  static double tileHeightToWorld(double z) { return z * LEPTONS_PER_TILE / 2 * zScale; }
  static double worldToTileHeight(double y) { return y / (LEPTONS_PER_TILE / 2 * zScale); }
  // Cell and height → scene point.
  static glm::dvec3 tile3dToWorld(double rx, double ry, double z) {
    return {rx * LEPTONS_PER_TILE, tileHeightToWorld(z), ry * LEPTONS_PER_TILE};
  }
  static glm::dvec2 vecWorldToGround(const glm::dvec3& v) { return {v.x, v.z}; }
  static glm::dvec3 vecGroundToWorld(const glm::dvec2& ground) { return {ground.x, 0, ground.y}; }
};

}  // namespace veldrun::render
