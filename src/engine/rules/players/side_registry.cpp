/*
 * Builds the list of sides from the rules and answers lookups on it by name or by index.
 * SideRegistry::read gets ordered (index, name) pairs from sideNames, fills a SideRules for each
 * through the field table and files its position under its name. The vector owns the records and
 * the name map holds only positions in it, so the two must grow together.
 */
#include "engine/rules/players/side_registry.h"

#include <algorithm>
#include <map>

#include "common/text.h"
#include "engine/data/formats/ini/ini_value_rules.h"
#include "engine/rules/field_table.h"
#include "engine/rules/rules_values.h"

namespace veldrun::rules {

namespace {

using S = SideRules;
const FieldTable<SideRules> kSideFields{
    field<&S::uiName, convert::text>("UIName", "uiName"),
    field<&S::defaultCountry, convert::text>("DefaultCountry", "defaultCountry"),
    field<&S::presentation, convert::text>("Presentation", "presentation"),
    field<&S::sidebarMixFileIndex, convert::number>("Sidebar.MixFileIndex", "sidebarMixFileIndex"),
    field<&S::sidebarYuriFileNames, convert::boolean>("Sidebar.YuriFileNames", "sidebarYuriFileNames"),
    field<&S::toolTipColor, convert::text>("ToolTipColor", "toolTipColor"),
    field<&S::evaTag, convert::text>("EVA.Tag", "evaTag"),
    field<&S::loadingTheme, convert::text>("LoadingTheme", "loadingTheme"),
    field<&S::graphicalTextImage, convert::text>("GraphicalText.Image", "graphicalTextImage"),
    field<&S::graphicalTextPalette, convert::text>("GraphicalText.Palette", "graphicalTextPalette"),
    field<&S::multiplayerScoreBackground, convert::text>("MultiplayerScore.Background",
                                                         "multiplayerScoreBackground"),
    field<&S::multiplayerScorePalette, convert::text>("MultiplayerScore.Palette", "multiplayerScorePalette"),
    field<&S::multiplayerScoreBars, convert::text>("MultiplayerScore.Bars", "multiplayerScoreBars"),
    field<&S::multiplayerScoreWinTheme, convert::text>("MultiplayerScore.WinTheme",
                                                       "multiplayerScoreWinTheme"),
    field<&S::multiplayerScoreLoseTheme, convert::text>("MultiplayerScore.LoseTheme",
                                                        "multiplayerScoreLoseTheme"),
    field<&S::crew, convert::text>("Crew", "crew"),
    field<&S::engineer, convert::text>("Engineer", "engineer"),
    field<&S::technician, convert::text>("Technician", "technician"),
    field<&S::survivorDivisor, convert::number>("SurvivorDivisor", "survivorDivisor"),
    field<&S::defaultDisguise, convert::text>("DefaultDisguise", "defaultDisguise"),
    field<&S::parachuteAnim, convert::text>("Parachute.Anim", "parachuteAnim"),
    field<&S::hunterSeeker, convert::text>("HunterSeeker", "hunterSeeker"),
};

// (index, name) pairs in index order.
std::vector<std::pair<int64_t, std::string>> sideNames(const IniSection* section) {
  // A missing section gives these four sides, whereas a section that is present but empty gives
  // none.
  if (!section) return {{0, "GDI"}, {1, "Nod"}, {2, "Civilian"}, {3, "ThirdSide"}};
  std::map<int64_t, std::string> numbered;
  std::vector<std::pair<int64_t, std::string>> named;
  for (const auto& [key, value] : section->entries()) {
    if (ini::isAllDigits(key)) {
      std::optional<int64_t> index = parseInteger(key);
      const auto* plain = std::get_if<std::string>(&value);
      // The first entry for a number wins: with keys 1 and 01, the later one is ignored.
      if (index && plain && !numbered.contains(*index)) numbered[*index] = std::string(text::trim(*plain));
    } else {
      // The index counts only the non-numeric keys seen so far. This list is returned only if no
      // numbered entry was accepted.
      named.emplace_back(static_cast<int64_t>(named.size()), key);
    }
  }
  if (numbered.empty()) return named;
  return {numbered.begin(), numbered.end()};
}

}  // namespace

std::optional<SideType> legacySideOf(std::string_view sideName) {
  // Trimmed and lower-cased first, so the comparisons below need only one spelling of each name.
  std::string name = text::toLowerAscii(text::trim(sideName));
  if (name == "gdi" || name == "allied") return SideType::GDI;
  if (name == "nod" || name == "soviet") return SideType::Nod;
  if (name == "civilian") return SideType::Civilian;
  if (name == "mutant") return SideType::Mutant;
  if (name == "thirdside" || name == "yuri") return SideType::Yuri;
  return std::nullopt;
}

nlohmann::json SideRules::toJson() const {
  nlohmann::json out{{"index", index}, {"name", name}, {"legacySide", fieldJson(legacySide)}};
  kSideFields.dump(*this, out);
  return out;
}

SideRegistry SideRegistry::read(const IniFile& ini) {
  SideRegistry registry;
  static const IniSection kEmpty;
  for (const auto& [index, name] : sideNames(ini.getSection("Sides"))) {
    // The pairs arrive in index order, so a repeated name stays with its lowest index.
    if (name.empty() || registry.byName_.contains(name)) continue;
    SideRules side;
    side.index = index;
    side.name = name;
    // Set before the table is read; set afterwards, it would overwrite a Presentation value from
    // the side's section.
    side.presentation = name;
    side.legacySide = legacySideOf(name);
    const IniSection* own = ini.getSection(name);
    kSideFields.read(own ? *own : kEmpty, side);
    // The size before push_back is the position the new side is about to take. It is not the
    // side's index: sides numbered 1 and 5 sit at positions 0 and 1.
    registry.byName_.insert(name, registry.sides_.size());
    registry.sides_.push_back(std::move(side));
  }
  return registry;
}

const SideRules* SideRegistry::find(std::string_view name) const {
  const size_t* index = byName_.find(text::trim(name));
  return index ? &sides_[*index] : nullptr;
}

const SideRules* SideRegistry::byIndex(double index) const {
  for (const SideRules& side : sides_) {
    // Compared as doubles, so a fractional index such as 1.5 or a NaN matches no side instead of
    // being truncated to one.
    if (static_cast<double>(side.index) == index) return &side;
  }
  return nullptr;
}

}  // namespace veldrun::rules
