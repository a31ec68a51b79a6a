// The sides of the rules ([Sides]) with what each reads from its own
// section, and the legacy side its name stands for.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/ordered_map.h"
#include "engine/data/formats/ini/ini_file.h"
#include "engine/rules/rules_enums.h"

namespace veldrun::rules {

// "gdi"/"allied", "nod"/"soviet", "civilian", "mutant", "thirdside"/"yuri".
std::optional<SideType> legacySideOf(std::string_view sideName);

struct SideRules {
  int64_t index = 0;
  std::string name;
  std::optional<SideType> legacySide;
  std::string uiName;
  std::string defaultCountry;
  std::string presentation;
  double sidebarMixFileIndex = 0;
  bool sidebarYuriFileNames = false;
  std::string toolTipColor;
  std::string evaTag;
  std::string loadingTheme;
  std::string graphicalTextImage;
  std::string graphicalTextPalette;
  std::string multiplayerScoreBackground;
  std::string multiplayerScorePalette;
  std::string multiplayerScoreBars;
  std::string multiplayerScoreWinTheme;
  std::string multiplayerScoreLoseTheme;
  std::string crew;
  std::string engineer;
  std::string technician;
  double survivorDivisor = 0;
  std::string defaultDisguise;
  std::string parachuteAnim;
  std::string hunterSeeker;

  // The legacy side, or Civilian where one is required and the name has none.
  SideType legacySideOrCivilian() const { return legacySide.value_or(SideType::Civilian); }
  nlohmann::json toJson() const;
};

class SideRegistry {
 public:
  // All-digit keys of [Sides] give (index, name) by index; without any, the
  // other keys give the names in order. No section: GDI, Nod, Civilian, ThirdSide.
  static SideRegistry read(const IniFile& ini);

  const std::vector<SideRules>& sides() const { return sides_; }
  const SideRules* find(std::string_view name) const;
  const SideRules* byIndex(double index) const;

 private:
  std::vector<SideRules> sides_;
  CaseInsensitiveMap<size_t> byName_;
};

}  // namespace veldrun::rules
