// A warhead: whom a detonation affects, its area and falloff, its effects,
// and how strongly it acts against each armour type (with the extension's
// per-armour multipliers and targeting gates).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/formats/ini/ini_file.h"
#include "engine/rules/ares/techno_groups.h"
#include "engine/rules/rules_enums.h"

namespace veldrun::rules {

class ArmorRegistry;

// What a warhead's multiplier for an armour lets units do on their own.
struct ArmorGates {
  bool forceFire = false;
  bool retaliate = false;
  bool passiveAcquire = false;

  static ArmorGates fromMultiplier(double multiplier);
};

enum class TargetingGate { None, ForceFire, Retaliate, PassiveAcquire };

struct WarheadRules {
  std::string name;
  const IniSection* rules;  // the section read, owned by the rules database

  bool affectsAllies = true;
  bool affectsEnemies = true;
  bool affectsOwner = true;
  bool allowZeroDamage = false;
  bool malicious = true;
  bool preventScatter = false;
  bool effectsRequireDamage = false;
  bool effectsRequireVerses = true;

  double cellSpread = 0;
  double percentAtMax = 1;
  double proneDamage = 1;
  double deployedDamage = 1;

  std::vector<std::string> animList;
  InfDeath infDeath = InfDeath::None;
  std::optional<std::string> infDeathAnim;
  std::optional<std::string> preImpactAnim;
  std::optional<std::string> temporalWarpAway;

  bool airstrike = false;
  bool psychedelic = false;
  bool bombDisarm = false;
  bool bullets = false;
  bool causesDelayKill = false;
  bool conventional = false;
  bool culling = false;
  double delayKillAtMax = 0;
  double delayKillFrames = 0;
  bool electricAssault = false;
  bool emEffect = false;
  bool isLocomotor = false;
  bool ivanBomb = false;
  bool makesDisguise = false;
  bool mindControl = false;
  bool mindControlPermanent = false;
  bool nukeMaker = false;
  bool paralyzes = false;
  bool parasite = false;
  bool psychicDamage = false;
  bool radiation = false;
  bool rocker = false;
  bool sonic = false;
  bool temporal = false;
  bool wallAbsoluteDestroyer = false;
  bool wall = false;
  bool wood = false;

  int64_t empDuration = 0;
  int64_t empCap = -1;
  int64_t ironCurtainDuration = 0;
  int64_t ironCurtainCap = -1;
  int64_t rippleRadius = 0;

  bool killDriver = false;
  double killDriverBelowPercent = 1;
  double killDriverChance = 1;
  std::string killDriverOwner = "special";
  bool killDriverRemoveVeterancy = false;

  std::map<int, double> verses;                   // armour id → multiplier
  std::map<int, ArmorGates> armorVersusBehavior;  // armour id → gates
  std::optional<AresAttachEffect> aresAttachEffect;

  WarheadRules(std::string warheadName, const IniSection& section, const ArmorRegistry& armors);
  nlohmann::json toJson() const;

  std::optional<double> multiplierFor(int armorId) const;
  // No without a multiplier; otherwise the asked gate must be open, and the
  // multiplier above 0 or force-fire allowed.
  bool canEngage(int armorId, TargetingGate gate = TargetingGate::None) const;

 private:
  void readVerses(const IniSection& section, const ArmorRegistry& armors);
};

}  // namespace veldrun::rules
