// The hit points of a techno, overlay or terrain object. Damage and healing
// rules live with combat; this holds the numbers and keeps them in range.
#pragma once

#include "engine/game/world/object_trait.h"

namespace veldrun::game {

class HealthTrait final : public ObjectTrait {
 public:
  // `strength` below 1 counts as 1.
  explicit HealthTrait(double strength);

  double maxHitPoints() const { return maxHitPoints_; }
  double hitPoints() const { return hitPoints_; }
  // Clamped to 0 .. maximum.
  void setHitPoints(double hitPoints);
  // Percent of the maximum, clamped to 0 .. 100.
  void setHealthPercent(double percent);
  double healthPercent() const { return hitPoints_ / maxHitPoints_ * 100; }

  std::string_view stateKey() const override { return "health"; }
  void visitState(StateVisitor& v) override;

 private:
  double maxHitPoints_;
  double hitPoints_;
};

}  // namespace veldrun::game
