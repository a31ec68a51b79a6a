// The camera's pan and zoom. The pan is the screen point (art pixels at zoom
// 1, measured from the screen position of leptons (0, 0)) shown at the
// centre of the world view; limits keep it inside the map unless the free
// camera is on. Zoom runs from a minimum (0.1..1) up to 2.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>

#include "engine/render/coords/iso_coords.h"

namespace veldrun::render {

class CameraPan {
 public:
  glm::dvec2 getPan() const { return pan_; }
  // Clamped into the limits (x into [x, x + width], y likewise) while they
  // are set and the free camera is off; a negative extent pins to its start.
  void setPan(glm::dvec2 pan);
  const std::optional<ScreenRect>& getPanLimits() const { return limits_; }
  void setPanLimits(std::optional<ScreenRect> limits);
  void setFreeCamera(bool free);
  // Grows with every change, for whoever draws from it.
  uint64_t generation() const { return generation_; }

 private:
  glm::dvec2 clamp(glm::dvec2 pan) const;

  glm::dvec2 pan_{0, 0};
  std::optional<ScreenRect> limits_;
  bool free_ = false;
  uint64_t generation_ = 0;
};

class CameraZoom {
 public:
  static constexpr double MAX_ZOOM = 2;
  static constexpr double LOWEST_ZOOM = 0.1;

  double getZoom() const { return zoom_; }
  double getMinZoom() const { return minZoom_; }
  // Clamped to [minimum, 2], or only to at least 0.1 with the free camera.
  void setZoom(double zoom);
  // Clamped to [0.1, 1]; raises the zoom to it when below (unless free).
  void setMinZoom(double minZoom);
  void applyStep(double delta) { setZoom(zoom_ + delta); }
  // Minimum 1, zoom 1.
  void reset();
  void setFreeCamera(bool free);
  uint64_t generation() const { return generation_; }

 private:
  double clamp(double zoom) const;

  double zoom_ = 1;
  double minZoom_ = 1;
  bool free_ = false;
  uint64_t generation_ = 0;
};

// A wheel turn: a positive vertical delta zooms out a step (−0.1), any other in (+0.1).
double wheelZoomStep(double verticalDelta);

}  // namespace veldrun::render
