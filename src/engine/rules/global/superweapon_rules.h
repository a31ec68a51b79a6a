// A superweapon type of [SuperWeaponTypes] and an ore type of [Tiberiums].
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "engine/data/formats/ini/ini_section.h"
#include "engine/rules/rules_enums.h"

namespace veldrun::rules {

struct SuperWeaponRules {
  std::string name;
  int index = 0;
  const IniSection* ini;  // the section read, owned by the rules database
  bool disableableFromShell = false;
  bool isPowered = true;
  bool preClick = false;
  bool preDependent = false;
  bool postClick = false;
  double range = 0;
  double rechargeTime = 5;  // minutes
  bool showTimer = false;
  std::string sidebarImage;  // lower-cased
  std::string sidebarPalette;
  std::string typeName;  // as written (extension types included)
  SuperWeaponType type = SuperWeaponType::None;
  std::string uiName;
  std::string weaponType;
  std::string nukePayload;  // multi-missile weapons only

  SuperWeaponRules(const IniSection& section, int typeIndex);
  nlohmann::json toJson() const;
};

struct TiberiumRules {
  std::string name;
  int index = 0;
  double value = 0;

  TiberiumRules(const IniSection& section, int typeIndex);
  nlohmann::json toJson() const { return {{"name", name}, {"index", index}, {"value", value}}; }
};

}  // namespace veldrun::rules
