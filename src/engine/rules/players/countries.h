// The countries of [Countries]: each one's section, resolved side, flags
// and screens, and which of them a multiplayer lobby offers.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/ordered_map.h"
#include "engine/data/formats/ini/ini_file.h"

namespace veldrun::rules {

class SideRegistry;

struct CountryRules {
  std::string id;  // the name as listed
  std::string name;
  std::string uiName;
  std::string uiTooltip;
  std::string sideId;  // the `Side` value
  int64_t side = 0;    // that side's index
  std::string presentationId;
  std::string flag;
  std::string loadScreen;
  std::string loadScreenPalette;
  std::string loadScreenTextName;
  std::string loadScreenTextSpecialName;
  std::string loadScreenTextBrief;
  std::string loadScreenTextColor;
  std::string loadingTheme;
  std::string parachuteAnim;
  bool multiplay = false;
  bool multiplayPassive = false;
  double listIndex = 100;
  int order = 0;
  int64_t networkIndex = 0;
  double randomSelectionWeight = 1;
  bool canBeDriven = false;
  bool givesBounty = true;
  std::vector<std::string> veteranAircraft;
  std::vector<std::string> veteranInfantry;
  std::vector<std::string> veteranUnits;
  std::vector<std::string> veteranBuildings;

  bool isMultiplayer() const { return multiplay && !multiplayPassive && listIndex >= 0; }
  nlohmann::json toJson() const;
};

// The [Countries] entries with all-digit keys in key order, each name once.
struct CountryList {
  std::vector<std::pair<int64_t, std::string>> entries;  // key number, name
};
CountryList readCountryTypes(const IniSection& countries);

// Throws for a country without section, without `Side`, or with a side
// the side registry does not know.
CountryRules readCountry(const IniFile& ini, const std::string& name, int order, int64_t networkIndex,
                         const SideRegistry& sides);

}  // namespace veldrun::rules
