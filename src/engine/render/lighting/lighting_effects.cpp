/*
 * Runs timed lighting effects and publishes the front one's lighting as the override. start copies
 * the base lighting before onStart adjusts it, and advance then moves the effect's clock. The
 * director keeps its list sorted by priority and touches the override only when the front effect
 * or its lighting changes, since each new override makes the renderers refresh everything.
 */
#include "engine/render/lighting/lighting_effects.h"

#include <algorithm>
#include <cmath>

namespace veldrun::render {

void LightingEffect::start(const MapLighting& base) {
  start_ = lighting_ = base;
  time_ = 0;
  onStart();
}

// With a base ambient of 1, the value is 1.75 at 0.15 s, 2.5 during the hold, 1.75 again at 3.55 s
// and 1 at the end.
bool NuclearFlash::advance(double seconds) {
  constexpr double kRise = 0.3, kHoldEnd = 3.3, kFall = 0.5, kPeak = 1.5;
  time_ += seconds;
  const double before = lighting_.ambient;
  const double base = start_.ambient;
  if (time_ < kRise) {
    lighting_.ambient = base + kPeak * time_ / kRise;
  } else if (time_ < kHoldEnd) {
    lighting_.ambient = base + kPeak;
  } else {
    const double fall = std::min(1.0, (time_ - kHoldEnd) / kFall);
    lighting_.ambient = base + kPeak * (1 - fall);
    done_ = fall >= 1;
  }
  // Stays false through the hold, which spares the director repeated overrides.
  return lighting_.ambient != before;
}

bool LightningStormLight::advance(double seconds) {
  time_ += seconds;
  // The lighting was fixed in onStart, so only the clock moves.
  return false;
}

bool LightningStormLight::finished() const {
  // Without a callback the duration alone decides.
  return time_ >= duration_ && (!cloudsFinished_ || cloudsFinished_());
}

void SuperWeaponLight::onStart() {
  auto use = [](double value, double& into) {
    // Values that are negative or not finite leave the base's component in place, so the default
    // of -1 means unchanged.
    if (std::isfinite(value) && value >= 0) into = value;
  };
  use(values_.ambient, lighting_.ambient);
  use(values_.red, lighting_.red);
  use(values_.green, lighting_.green);
  use(values_.blue, lighting_.blue);
}

bool SuperWeaponLight::advance(double seconds) {
  time_ += seconds;
  return false;
}

// Takes ownership; the effect must not be null, as it is started at once.
void LightingDirector::addEffect(std::unique_ptr<LightingEffect> effect) {
  effect->start(lighting_.base());
  if (effect->finished()) return;  // an effect of no duration
  const LightingEffect* first = effects_.empty() ? nullptr : effects_.front().get();
  // After every effect of the same or higher priority.
  auto at = std::find_if(effects_.begin(), effects_.end(),
                         [&](const auto& other) { return other->priority() < effect->priority(); });
  effects_.insert(at, std::move(effect));
  if (effects_.front().get() != first) lighting_.applyAmbientOverride(effects_.front()->lighting());
}

void LightingDirector::update(double frameSeconds, double gameSpeed) {
  if (effects_.empty()) return;
  const double seconds = frameSeconds * gameSpeed;
  const LightingEffect* first = effects_.front().get();
  bool firstChanged = false;
  // Effects waiting behind the front one advance too, so a storm covered by a flash keeps using up
  // its duration.
  for (auto& effect : effects_) {
    const bool changed = effect->advance(seconds);
    if (effect.get() == first) firstChanged = changed;
  }
  std::erase_if(effects_, [](const auto& effect) { return effect->finished(); });
  if (effects_.empty()) {
    lighting_.applyAmbientOverride(std::nullopt);
  } else if (firstChanged || effects_.front().get() != first) {
    // Also covers a finished front effect giving way to the next, whose own lighting may not have
    // changed.
    lighting_.applyAmbientOverride(effects_.front()->lighting());
  }
}

}  // namespace veldrun::render
