/*
 * Keeps hit points between 0 and a maximum of at least 1; setting, percent and restore all end in
 * setHitPoints.
 */
#include "engine/game/world/health_trait.h"

#include <algorithm>
#include <cmath>

namespace veldrun::game {

HealthTrait::HealthTrait(double strength)
    : maxHitPoints_(std::isfinite(strength) ? std::max(1.0, strength) : 1.0), hitPoints_(maxHitPoints_) {}

void HealthTrait::setHitPoints(double hitPoints) {
  // NaN is handled first because std::clamp would pass it through.
  hitPoints_ = std::isnan(hitPoints) ? 0 : std::clamp(hitPoints, 0.0, maxHitPoints_);
}

void HealthTrait::setHealthPercent(double percent) {
  setHitPoints(maxHitPoints_ * percent / 100);
}

void HealthTrait::visitState(StateVisitor& v) {
  v.field("hitPoints", hitPoints_);
  // The visitor writes the field directly, so a restored value is clamped here.
  if (v.restoring()) setHitPoints(hitPoints_);
}

}  // namespace veldrun::game
