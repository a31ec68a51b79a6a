// [Basic], [Lighting], [SpecialFlags] and the houses of campaign maps.
#include <algorithm>

#include "common/numbers.h"
#include "common/text.h"
#include "engine/data/formats/ini/ini_value_rules.h"
#include "engine/data/formats/map/map_fields.h"
#include "engine/data/formats/map/map_section_parsers.h"

namespace veldrun::map_parse {

namespace {

// Stands in for a missing section, so the readers need no null checks and every key takes its
// fallback.
const IniSection kEmptySection;

const IniSection& sectionOrEmpty(const IniFile& ini, std::string_view name) {
  const IniSection* section = ini.getSection(name);
  return section ? *section : kEmptySection;
}

// A number when the key holds one; unset (silently) otherwise.
std::optional<double> optionalNumber(const IniSection& section, std::string_view key) {
  // Blank text and text that is not a number both end up unset, so a house can tell a missing
  // value from an explicit 0.
  std::string text = section.getString(key);
  if (text::trim(text).empty()) return std::nullopt;
  return ini::parseNumberText(text);
}

// The prefix is put before each key, so "Ion" reads "IonLevel", "IonAmbient" and so on. The values
// are given by position and must stay in the field order of MapLighting.
MapLighting lightingFrom(const IniSection& section, std::string_view prefix, bool forceTint) {
  auto number = [&](std::string_view key, double fallback) {
    return section.getNumber(std::string(prefix) + std::string(key), fallback);
  };
  return {number("Level", 0.032), number("Ambient", 1), number("Red", 1), number("Green", 1),
          number("Blue", 1),      number("Ground", 0),  forceTint};
}

}  // namespace

// Must run before readHouses, which uses the player, the scenario names and two of the flags to
// decide isCampaign.
void readBasic(const IniFile& ini, MapContents& map) {
  const IniSection& basic = sectionOrEmpty(ini, "Basic");
  map.iniFormat = num::saturatingCast<int>(basic.getNumber("NewINIFormat", 0));
  map.player = basic.getString("Player");
  // Left unset unless the whole text is an integer, so "12a" is not read as 12.
  map.homeCell = map_fields::parseInteger(basic.getString("HomeCell"));
  map.altHomeCell = map_fields::parseInteger(basic.getString("AltHomeCell"));
  map.theme = basic.getString("Theme");
  map.nextScenario = basic.getString("NextScenario");
  map.altNextScenario = basic.getString("AltNextScenario");
  map.endOfGame = basic.getBool("EndOfGame");
  map.skipScore = basic.getBool("SkipScore");
  map.oneTimeOnly = basic.getBool("OneTimeOnly");
  map.ignoreGlobalAITriggers = basic.getBool("IgnoreGlobalAITriggers");
}

void readLighting(const IniFile& ini, MapContents& map) {
  const IniSection& lighting = sectionOrEmpty(ini, "Lighting");
  map.lighting = lightingFrom(lighting, "", false);
  // A missing Ion key takes the fixed fallback, not the value of the normal lighting.
  map.ionLighting = lightingFrom(lighting, "Ion", true);
}

// Must run before readHouses, which copies fixedAlliance into every house.
void readSpecialFlags(const IniFile& ini, MapContents& map) {
  const IniSection& flags = sectionOrEmpty(ini, "SpecialFlags");
  map.specialFlags = {flags.getBool("InitialVeteran"), flags.getBool("FixedAlliance")};
}

// Works in two passes: it collects index and name from [Houses], then fills each house from the
// section of that name. A house without a section is kept with default values. At the end it sets
// isCampaign from the finished houses and the values readBasic stored.
void readHouses(const IniFile& ini, MapContents& map) {
  std::vector<std::pair<int, std::string>> listed;
  forEachValue(ini, "Houses", [&](const std::string& key, const std::string& value) {
    // Entries whose key is not an integer are skipped. The name is copied at once because at()
    // returns a view into the temporary vector made by split(), which is gone after this
    // statement.
    if (std::optional<int> index = map_fields::parseInteger(key))
      listed.emplace_back(*index, std::string(map_fields::at(map_fields::split(value), 0)));
  });
  // Entries "1=B" and "0=A" come out as A, B. The stable sort keeps houses with the same index in
  // the order they were collected.
  std::stable_sort(listed.begin(), listed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  map.houses.clear();
  for (const auto& [index, name] : listed) {
    const IniSection* found = ini.getSection(name);
    const IniSection& section = found ? *found : kEmptySection;
    MapHouse house;
    // The listed number, not the position in map.houses; the two differ when the list has gaps or
    // duplicates.
    house.index = index;
    house.name = name;
    // The section's own spelling when it exists, which may differ from the listed one;
    // MapFile::getHouse accepts either.
    house.sectionName = found ? found->name() : name;
    house.country = section.getString("Country");
    house.actsLike = optionalNumber(section, "ActsLike");
    house.credits = optionalNumber(section, "Credits");
    house.techLevel = optionalNumber(section, "TechLevel");
    house.iq = optionalNumber(section, "IQ");
    house.edge = section.getString("Edge");
    house.playerControl = section.getBool("PlayerControl", false);
    house.color = section.getString("Color");
    for (std::string& ally : section.getArray("Allies")) {
      // "none" in any case means no ally and must not become a house name.
      if (!text::equalsIgnoreCase(ally, "none")) house.allies.push_back(std::move(ally));
    }
    house.percentBuilt = optionalNumber(section, "PercentBuilt");
    house.nodeCount = optionalNumber(section, "NodeCount");
    house.homeCell = optionalNumber(section, "HomeCell");
    house.altHomeCell = optionalNumber(section, "AltHomeCell");
    house.startCell = optionalNumber(section, "StartCell");
    house.startPos = optionalNumber(section, "StartPos");
    house.fixedAlliance = map.specialFlags.fixedAlliance;
    map.houses.push_back(std::move(house));
  }
  // Multiplayer maps carry EndOfGame=no and the like, so only set values count.
  map.isCampaign =
      !map.player.empty() || !map.nextScenario.empty() || !map.altNextScenario.empty() || map.endOfGame ||
      map.oneTimeOnly ||
      std::any_of(map.houses.begin(), map.houses.end(), [](const MapHouse& h) { return h.playerControl; });
}

}  // namespace veldrun::map_parse
