// A weapon: what it fires (projectile), what that does (warhead), how often
// and how far, its beam and laser looks, and its own Ivan-bomb options.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/formats/ini/ini_file.h"
#include "engine/rules/combat/colour_rule.h"

namespace veldrun::rules {

struct CombatDamageRules;

struct AresWeaponVisuals {
  std::optional<Color> beamColor;
  double beamDuration = 15;
  double beamAmplitude = 40;
  bool beamIsHouseColor = false;
  std::array<std::optional<Color>, 3> boltColors;
  bool waveIsLaser = false;
  bool waveIsBigLaser = false;
  std::optional<Color> waveColor;
  bool waveIsHouseColor = false;
  bool waveReverseAgainstVehicles = false;
  bool waveReverseAgainstAircraft = false;
  bool waveReverseAgainstBuildings = false;
  bool waveReverseAgainstInfantry = false;
  bool waveReverseAgainstOthers = false;
};

// The bomb options as written on the weapon.
struct AresIvanBomb {
  bool deathBomb = false;
  bool deathBombOnAllies = false;
  bool destroysBridges = true;
  bool detachable = true;
  std::optional<int64_t> damage;
  std::optional<int64_t> delay;
  std::optional<int64_t> flickerRate;
  std::optional<std::string> tickingSound;
  std::optional<std::string> attachSound;
  std::optional<std::string> warhead;
  std::optional<std::string> image;
  std::optional<bool> canDetonateTimeBomb;
  std::optional<bool> canDetonateDeathBomb;
  bool detonateOnSell = true;
};

// The bomb a shot plants, with the combat-damage fallbacks applied.
struct EffectiveIvanBomb {
  bool deathBomb = false;
  double damage = 0;
  double delay = 0;  // -1 for a death bomb
  std::string warhead;
  double flickerRate = 0;
  bool canDetonateTimeBomb = true;
  bool canDetonateDeathBomb = true;
  bool destroysBridges = true;
  bool detachable = true;
  std::optional<std::string> tickingSound;
  std::optional<std::string> attachSound;
  std::optional<std::string> image;
  bool detonateOnSell = true;
};

// The abductor options of a weapon.
struct AresChronoPrisonWeapon {
  bool abductor = false;
  bool temporal = false;
  bool changeOwner = false;
  std::string animation;
  double abductBelowPercent = 1;
  int64_t maxHealth = 0;
};

struct WeaponRules {
  std::string name;
  const IniSection* rules;  // the section read, owned by the rules database

  double ambientDamage = 0;
  std::vector<std::string> anim;
  bool areaFire = false;
  double burst = 1;
  bool cellRangefinding = false;
  double damage = 0;
  bool decloakToFire = true;
  bool fireOnce = false;
  bool isAlternateColor = false;
  bool isElectricBolt = false;
  bool isHouseColor = false;
  bool isLaser = false;
  bool isMagBeam = false;
  bool isRadBeam = false;
  bool isSonic = false;
  double laserDuration = 0;
  std::optional<Color> laserInnerColor;
  std::optional<Color> laserOuterColor;
  double laserOuterSpread = 0;
  int laserThickness = 3;
  bool limboLaunch = false;
  double minimumRange = 0;
  bool neverUse = false;
  bool omniFire = false;
  std::string projectile;
  double projectileRange = 390;
  double radLevel = 0;
  double range = 0;  // cells; -2 is unlimited
  std::vector<std::string> report;
  bool revealOnFire = true;
  double rof = 0;
  bool sabotageCursor = false;
  bool spawner = false;
  double iniSpeed = 0;
  double speed = 0;
  bool suicide = false;
  bool useSparkParticles = false;
  std::string warhead;

  AresWeaponVisuals aresWeaponVisuals;
  AresIvanBomb aresIvanBomb;
  std::optional<AresChronoPrisonWeapon> aresChronoPrison;

  WeaponRules(std::string weaponName, const IniSection& section, const CombatDamageRules& combatDamage);
  nlohmann::json toJson() const;

  bool hasUnlimitedRange() const { return range == -2; }
  // The bomb planted on an enemy, or, for a death bomb on allies, on an ally.
  EffectiveIvanBomb effectiveIvanBomb(bool onAlly) const;

 private:
  double ivanDamage_ = 0, ivanTimedDelay_ = 0, ivanIconFlickerRate_ = 0;
  std::string ivanWarhead_;
  bool canDetonateTimeBomb_ = true, canDetonateDeathBomb_ = true;
};

}  // namespace veldrun::rules
