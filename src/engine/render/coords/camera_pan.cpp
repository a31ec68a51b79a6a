/*
 * Holds pan and zoom within bounds that can change under them. Changing the pan limits or the free
 * camera mode sets the current value again, so it is pulled into range and the generation rises
 * even if the value stays the same.
 */
#include "engine/render/coords/camera_pan.h"

#include <algorithm>

namespace veldrun::render {

namespace {

double clampInto(double value, double start, double extent) {
  // std::clamp needs an upper bound not below the lower one, so a negative extent is handled
  // apart.
  return extent < 0 ? start : std::clamp(value, start, start + extent);
}

}  // namespace

glm::dvec2 CameraPan::clamp(glm::dvec2 pan) const {
  if (!limits_ || free_) return pan;
  return {clampInto(pan.x, limits_->x, limits_->width), clampInto(pan.y, limits_->y, limits_->height)};
}

void CameraPan::setPan(glm::dvec2 pan) {
  pan_ = clamp(pan);
  ++generation_;
}

void CameraPan::setPanLimits(std::optional<ScreenRect> limits) {
  limits_ = limits;
  setPan(pan_);
}

void CameraPan::setFreeCamera(bool free) {
  free_ = free;
  setPan(pan_);
}

double CameraZoom::clamp(double zoom) const {
  return free_ ? std::max(LOWEST_ZOOM, zoom) : std::clamp(zoom, minZoom_, MAX_ZOOM);
}

void CameraZoom::setZoom(double zoom) {
  zoom_ = clamp(zoom);
  ++generation_;
}

void CameraZoom::setMinZoom(double minZoom) {
  minZoom_ = std::clamp(minZoom, LOWEST_ZOOM, 1.0);
  if (!free_ && zoom_ < minZoom_) setZoom(minZoom_);
}

void CameraZoom::reset() {
  // Comes first, since setZoom clamps to it.
  minZoom_ = 1;
  setZoom(1);
}

void CameraZoom::setFreeCamera(bool free) {
  free_ = free;
  setZoom(zoom_);
}

double wheelZoomStep(double verticalDelta) {
  return verticalDelta > 0 ? -0.1 : 0.1;
}

}  // namespace veldrun::render
