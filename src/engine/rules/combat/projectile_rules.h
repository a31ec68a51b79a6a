// A projectile: its flight (rotation, acceleration, arcing), the extension's
// trajectory options and what it collides with.
#pragma once

#include <optional>
#include <string>

#include "engine/rules/objects/object_rules.h"

namespace veldrun::rules {

// The initialisers are only starting values; the constructor reads the section over them and then
// enforces the ranges noted below. Members are public and unchecked, so code that changes one
// afterwards must keep its range itself.
struct ProjectileRules : ObjectRules {
  // The value as written under ROT, kept beside the converted rot because the default acceleration
  // depends on it.
  double iniRot = 0;
  double rot = 0;
  double acceleration = 3;  // infinite for `ROT`=1 without `Acceleration`
  bool proximity = false;
  bool ranged = false;
  // This and animRate are whole numbers of at least 1 after construction.
  double animLength = 1;
  double animRate = 1;

  bool airburst = false;
  std::string airburstWeapon;
  double cluster = 0;
  double airburstSpread = 1.5;
  // Optional, so a value that was not set stays distinct from false.
  std::optional<bool> aroundTarget;
  bool splits = false;
  // Between 0 and 1 after construction.
  double retargetAccuracy = 0;
  bool retargetSelf = true;
  std::string attachedSystem;

  bool arcing = false;
  double courseLockDuration = 0;
  double detonationAltitude = 0;
  bool firersPalette = false;
  // Unset stays distinct from a written 0, for the maximum as well.
  std::optional<double> ballisticScatterMin;
  std::optional<double> ballisticScatterMax;
  bool flakScatter = false;
  bool inaccurate = false;
  bool inviso = false;
  bool isAntiAir = false;
  bool isAntiGround = true;
  bool level = false;
  bool shadow = true;
  std::string shrapnelWeapon;
  double shrapnelCount = 0;
  bool vertical = false;

  bool subjectToCliffs = false;
  bool subjectToBuildings = false;
  double solidLevel = 0;
  bool subjectToFirestorm = true;
  bool subjectToTrenches = true;
  bool subjectToElevation = false;
  bool subjectToWalls = false;

  explicit ProjectileRules(const IniSection& section);
  nlohmann::json toJson() const override;
};

}  // namespace veldrun::rules
