// The camera of the world view: an orthographic camera that looks down at
// the scene with the art's pitch (π/6) and yaw (π/4), so that a flat cell
// projects to a 60 × 30 pixel diamond and a height level to 15 pixels, panned
// and zoomed over one map. It keeps the zoom's minimum and the pan limits in
// step with the view and the map, and converts between canvas pixels,
// screen pixels (the art's grid) and scene points.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>

#include "engine/render/coords/camera_pan.h"
#include "engine/render/coords/iso_coords.h"

namespace veldrun::render {

// The world view's rectangle on the canvas, in canvas pixels from the top-left.
struct ViewRect {
  int x = 0;
  int y = 0;
  int width = 1;
  int height = 1;
  bool operator==(const ViewRect&) const = default;
};

class MapCamera {
 public:
  // `mapArea` is the map's local rectangle in screen pixels.
  MapCamera(IsoCoords iso, ScreenRect mapArea);

  const IsoCoords& iso() const { return iso_; }
  const ScreenRect& mapArea() const { return mapArea_; }

  // The canvas minus whatever covers it (the HUD), each side at least 1
  // pixel and at most the map's area; placed at `x`, `y` of the canvas.
  void setView(int x, int y, int canvasWidth, int canvasHeight);
  const ViewRect& view() const { return view_; }
  // Device pixels per canvas pixel (0.5..3), for rounding the pan to the device's grid.
  void setDevicePixelRatio(double ratio);
  void setFreeCamera(bool free);

  glm::dvec2 getPan() const { return pan_.getPan(); }
  void setPan(glm::dvec2 pan) { pan_.setPan(pan); }
  const std::optional<ScreenRect>& getPanLimits() const { return pan_.getPanLimits(); }
  double getZoom() const { return zoom_.getZoom(); }
  double getMinZoom() const { return zoom_.getMinZoom(); }
  // Each zoom change recomputes the pan limits and clamps the pan to them.
  void setZoom(double zoom);
  void applyZoomStep(double delta) { setZoom(getZoom() + delta); }

  // Grows whenever the view, pan or zoom changed.
  uint64_t generation() const { return pan_.generation() + zoom_.generation() + viewGeneration_; }

  // The screen point drawn at the view's centre pixel (pan rounded to the device grid).
  glm::dvec2 centreScreenPoint() const;
  // Scene → clip space of the view rectangle.
  glm::mat4 transform() const;
  // The camera's axes in the scene: right, up, and back (towards the viewer);
  // the same for every camera, as pitch and yaw never change.
  static glm::dvec3 rightAxisOf();
  static glm::dvec3 upAxisOf();
  static glm::dvec3 backAxisOf();
  // Scene units per screen pixel in the camera plane (cos β × 256 / 30).
  static double sceneUnitsPerPixel();

  // Canvas pixel ↔ screen point (the art's grid, zoom 1) for points at height 0.
  glm::dvec2 screenToCanvas(glm::dvec2 screen) const;
  glm::dvec2 canvasToScreen(glm::dvec2 canvas) const;
  glm::dvec2 sceneToCanvas(const glm::dvec3& scene) const {
    return screenToCanvas(iso_.vecWorldToScreen(scene));
  }
  // The visible part of the map, in screen points.
  ScreenRect visibleScreenRect() const;

  // Pans that show a screen point (or a scene point) at the view's centre.
  glm::dvec2 panForScreenPoint(glm::dvec2 screen) const;
  glm::dvec2 panForScene(const glm::dvec3& scene) const {
    return panForScreenPoint(iso_.vecWorldToScreen(scene));
  }

 private:
  void updateLimits();
  glm::dvec2 viewCentre() const;

  IsoCoords iso_;
  ScreenRect mapArea_;
  ViewRect view_;
  double devicePixelRatio_ = 1;
  CameraPan pan_;
  CameraZoom zoom_;
  uint64_t viewGeneration_ = 0;
};

// The pan limits of a view (its size already divided by the zoom) over a
// map area, given the screen position of leptons (0, 0).
ScreenRect computeCameraPanLimits(glm::dvec2 viewSize, const ScreenRect& mapArea, glm::dvec2 originScreen);

}  // namespace veldrun::render
