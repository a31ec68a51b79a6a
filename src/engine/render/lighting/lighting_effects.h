// Timed lighting effects (the nuclear flash, the lightning storm's ion
// light, a superweapon's own light) and the director that runs them: the
// highest-priority running effect's lighting overrides the map's until
// none is left.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/lighting/lighting.h"

namespace veldrun::render {

enum class LightingEffectPriority { Normal = 0, High = 1 };

class LightingEffect {
 public:
  explicit LightingEffect(LightingEffectPriority priority) : priority_(priority) {}
  virtual ~LightingEffect() = default;

  LightingEffectPriority priority() const { return priority_; }
  // Takes its own copy of the base lighting when it starts.
  void start(const MapLighting& base);
  // Advances by `seconds` of effect time; true when its lighting changed.
  virtual bool advance(double seconds) = 0;
  virtual bool finished() const = 0;
  const MapLighting& lighting() const { return lighting_; }

 protected:
  virtual void onStart() {}
  MapLighting lighting_;
  MapLighting start_;
  double time_ = 0;

 private:
  LightingEffectPriority priority_;
};

// The ambient rises by 1.5 over 0.3 s, holds for 3 s and falls back over 0.5 s.
class NuclearFlash final : public LightingEffect {
 public:
  NuclearFlash() : LightingEffect(LightingEffectPriority::High) {}
  bool advance(double seconds) override;
  bool finished() const override { return done_; }

 private:
  bool done_ = false;
};

// The ion lighting, from the start until the storm's duration has passed
// and every storm cloud has finished.
class LightningStormLight final : public LightingEffect {
 public:
  LightningStormLight(MapLighting ionLighting, double durationSeconds, std::function<bool()> cloudsFinished)
      : LightingEffect(LightingEffectPriority::Normal),
        ion_(ionLighting),
        duration_(durationSeconds),
        cloudsFinished_(std::move(cloudsFinished)) {}
  bool advance(double seconds) override;
  bool finished() const override;

 private:
  void onStart() override { lighting_ = ion_; }
  MapLighting ion_;
  double duration_;
  std::function<bool()> cloudsFinished_;
};

// A superweapon's Light.* values (each used where finite and not negative)
// for its lighting duration; an effect of no duration ends at once.
struct SuperWeaponLightValues {
  double ambient = -1;
  double red = -1;
  double green = -1;
  double blue = -1;
  double durationSeconds = 0;
};

class SuperWeaponLight final : public LightingEffect {
 public:
  explicit SuperWeaponLight(const SuperWeaponLightValues& values)
      : LightingEffect(LightingEffectPriority::High), values_(values) {}
  bool advance(double seconds) override;
  bool finished() const override { return time_ >= values_.durationSeconds; }

 private:
  void onStart() override;
  SuperWeaponLightValues values_;
};

class LightingDirector {
 public:
  explicit LightingDirector(Lighting& lighting) : lighting_(lighting) {}

  void addEffect(std::unique_ptr<LightingEffect> effect);
  // Once per rendered frame: effects advance by real time × game speed.
  void update(double frameSeconds, double gameSpeed);
  size_t running() const { return effects_.size(); }

 private:
  Lighting& lighting_;
  std::vector<std::unique_ptr<LightingEffect>> effects_;  // highest priority first
};

}  // namespace veldrun::render
