// The base record every rules object type has, and the records of the
// simple kinds: overlays, terrain objects, smudges and voxel animations.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

#include "engine/data/formats/ini/ini_file.h"
#include "engine/rules/rules_enums.h"

namespace veldrun::rules {

class ArmorRegistry;

// The two unit conversions other readers share.
// Leptons per tick from an INI speed: min(256, 256 * speed / divisor).
double iniSpeedToLeptonsPerTick(double speed, double divisor);
// Degrees per tick from an INI rotation: rotation / 256 * 360.
double iniRotToDegsPerTick(double rotation);

struct ObjectRules {
  ObjectType type = ObjectType::Animation;
  std::string name;
  int index = -1;  // internal id in the type registry
  // The section read, owned by the rules database's INI (which never drops
  // a section); a record built elsewhere must not outlive its section.
  const IniSection* ini = nullptr;

  std::string imageName;
  std::string alphaImage;
  bool alternateArcticArt = false;
  bool alternateTheaterArt = false;
  bool crushable = false;
  std::string crushSound;
  bool dontScore = false;
  bool insignificant = false;
  bool legalTarget = true;
  bool noShadow = false;
  std::string uiName;

  ObjectRules() = default;
  ObjectRules(ObjectType objectType, const IniSection& section, int typeIndex);
  virtual ~ObjectRules() = default;
  ObjectRules(const ObjectRules&) = default;
  ObjectRules& operator=(const ObjectRules&) = default;

  // Every field, for dumps.
  virtual nlohmann::json toJson() const;
};

struct OverlayRules : ObjectRules {
  int armor = 0;
  bool crate = false;
  bool isARock = false;
  bool isRubble = false;
  bool isVeinholeMonster = false;
  bool isVeins = false;
  LandType land = LandType::Clear;
  bool noUseTileLandType = false;
  double strength = 0;
  bool tiberium = false;
  bool wall = false;
  bool radarInvisible = true;

  OverlayRules(const IniSection& section, int typeIndex, const ArmorRegistry& armors);
  nlohmann::json toJson() const override;
};

struct TerrainRules : ObjectRules {
  double animationRate = 0;
  double animationProbability = 0;
  bool gate = false;
  bool immune = false;
  bool isAnimated = false;
  int snowOccupationBits = 7;
  int temperateOccupationBits = 7;
  bool spawnsTiberium = false;
  double strength = 0;
  bool radarInvisible = false;

  TerrainRules(const IniSection& section, int typeIndex);
  nlohmann::json toJson() const override;

  // The snow bits in the snow theater, the temperate bits everywhere else.
  int getOccupationBits(bool snowTheater) const;
  // The sub-cells 0..4 of a cell that the object occupies.
  std::vector<int> getOccupiedSubCells(bool snowTheater) const;
};

struct SmudgeRules : ObjectRules {
  bool burn = false;
  bool crater = false;
  double width = 1;
  double height = 1;

  SmudgeRules(const IniSection& section, int typeIndex);
  nlohmann::json toJson() const override;
};

struct VoxelAnimRules : ObjectRules {
  double damage = 0;
  double damageRadius = 0;
  double duration = 0;
  double elasticity = 0.75;
  std::string expireAnim;
  double minAngularVelocity = 0;
  double maxAngularVelocity = 0;
  double maxXYVel = 0;
  double minZVel = 0;
  double maxZVel = 0;
  bool shareTurretData = false;
  bool shareBodyData = false;
  bool shareBarrelData = false;
  std::string shareSource;
  std::string trailerAnim;
  double trailerSeparation = 0;
  std::string warhead;

  VoxelAnimRules(const IniSection& section, int typeIndex);
  nlohmann::json toJson() const override;
};

}  // namespace veldrun::rules
