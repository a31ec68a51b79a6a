/*
 * Projects a map position to screen pixels and turns its place relative to the view into a volume
 * and a pan, keeping no state. Pan and the Screen fade use pixels, while the Local fade uses map
 * cells. Both fades multiply the same starting volume, so a spec with both types is reduced twice.
 */
#include "engine/audio/world/world_placement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace veldrun::audio {

namespace {

constexpr double kHalfCellWidth = 30;   // pixels
constexpr double kHalfCellHeight = 15;  // pixels
constexpr double kLevelHeight = 15;     // pixels

bool hasSize(const SoundView& view) {
  return view.width > 0 && view.height > 0 && std::isfinite(view.width) && std::isfinite(view.height);
}

// Pixels from the point to the view's rectangle (0 inside it).
double distanceFromView(ScreenPoint point, const SoundView& view) {
  const ScreenPoint centre = screenPointOf(view.centre);
  const double dx = std::max(0.0, std::fabs(point.x - centre.x) - view.width / 2);
  const double dy = std::max(0.0, std::fabs(point.y - centre.y) - view.height / 2);
  return std::hypot(dx, dy);
}

double localFactor(double range, double cells) {
  // The unlimited value is itself negative, so it must be tested before the range <= 0 case.
  if (range == SoundSpec::kUnlimitedRange) return 1;
  if (range <= 0) return 0;
  const double reach = range * std::numbers::sqrt2;
  // Written as a negated comparison so that a NaN distance is silent too. For range 10 the reach
  // is about 14.14 cells, and at 7.07 cells the ratio is 0.5 and the factor 0.75.
  if (!(cells < reach)) return 0;
  const double ratio = cells / reach;
  return 1 - std::min(1.0, ratio * ratio);
}

}  // namespace

ScreenPoint screenPointOf(WorldPoint point) {
  return {(point.rx - point.ry) * kHalfCellWidth,
          (point.rx + point.ry) * kHalfCellHeight - point.z * kLevelHeight};
}

SoundPlacement placeWorldSound(const SoundSpec& spec, const PlacementInput& input) {
  SoundPlacement placement;
  placement.volume = std::isfinite(input.baseVolume) ? std::max(0.0, input.baseVolume) : 0;
  const bool screen = spec.hasType(kSoundScreen);
  const bool global = spec.hasType(kSoundGlobal);
  const bool local = spec.hasType(kSoundLocal);
  // Without a view, sounds that are not Local keep their base volume and stay centred.
  if (!input.view) {
    if (local) placement.volume = 0;
    return placement;
  }
  const SoundView& view = *input.view;
  const WorldPoint position = input.position.value_or(view.centre);
  const bool finite = std::isfinite(position.rx) && std::isfinite(position.ry) && std::isfinite(position.z) &&
                      std::isfinite(view.centre.rx) && std::isfinite(view.centre.ry) &&
                      std::isfinite(view.centre.z);
  if (!finite) {
    placement.volume = 0;
    return placement;
  }
  const ScreenPoint point = screenPointOf(position);
  if ((screen || global) && hasSize(view)) {
    placement.pan = std::clamp((point.x - screenPointOf(view.centre).x) / (view.width / 2), -1.0, 1.0);
  }
  if (screen && hasSize(view)) {
    // A 900 x 600 view fades over 250 pixels, so a point 125 pixels outside its edge is at half
    // volume.
    const double fadeDistance = (view.width + view.height) / 2 / 3;
    placement.volume *= std::max(0.0, 1 - distanceFromView(point, view) / fadeDistance);
  }
  if (local) {
    const double cells = std::hypot(position.rx - view.centre.rx, position.ry - view.centre.ry);
    placement.volume *= localFactor(spec.range, cells);
  }
  return placement;
}

}  // namespace veldrun::audio
