/*
 * Writes the sides, countries and colours of the rules into the IniFile passed in, reading the
 * side, infantry and vehicle tables of the catalogue. addPlayerSections lists the sides before
 * describing them, does the same for the countries, and ends with the colour table that the
 * countries' Color keys refer to. The helpers pick a unit name by side and role, so a unit renamed
 * in the catalogue is renamed here too.
 */
#include <fmt/format.h>

#include "demo/catalog/ini_builder.h"
#include "demo/catalog/titles.h"
#include "demo/rules/rules_sections.h"

namespace veldrun::demo {

namespace {

// Each multiplayer country trains one kind of unit as veterans: the first its
// riflemen, the second a tank.
std::string veteranBonus(Side side, int countryIndex, std::string& key) {
  if (countryIndex == 0) {
    key = "VeteranInfantry";
    // If no rifleman matches the side, control falls through to the tank case and key is
    // overwritten, so key and returned name still belong together.
    for (const InfantryEntry& i : demoInfantry()) {
      if (i.side == side && i.role == InfantryRole::Rifleman) return i.name;
    }
  }
  key = "VeteranUnits";
  return vehicleEntry(side == Side::Allied ? VehicleRole::LightTank : VehicleRole::HeavyTank, side).name;
}

std::string engineerOf(Side side) {
  for (const InfantryEntry& i : demoInfantry()) {
    if (i.side == side && i.role == InfantryRole::Engineer) return i.name;
  }
  // A side without an engineer gives an empty value rather than an error.
  return "";
}

std::string riflemanOf(Side side) {
  for (const InfantryEntry& i : demoInfantry()) {
    if (i.side == side && i.role == InfantryRole::Rifleman) return i.name;
  }
  return "";
}

}  // namespace

// Reads entries 0 and 1, so a side needs at least two countries. The result is used both as the
// side's country list and, in rules_ini.cpp, for Owner keys.
std::string ownersOf(Side side) {
  const SideEntry& entry = sideEntry(side);
  return std::string(entry.countries[0]) + "," + std::string(entry.countries[1]);
}

void addPlayerSections(IniFile& ini) {
  IniSection& sides = ini.getOrCreateSection("Sides");
  for (const SideEntry& side : demoSides()) sides.set(std::string(side.name), ownersOf(side.side));
  sides.set("Civilian", "Neutral,Special");
  for (const SideEntry& side : demoSides()) {
    // Crew and DefaultDisguise both take the side's first rifleman. LoadingTheme names the LOADING
    // section that demoThemes supplies.
    addSection(ini, side.name,
               {{"UIName", nameLabel(side.name)},
                {"DefaultCountry", std::string(side.countries[0])},
                {"EVA.Tag", std::string(side.evaTag)},
                {"Crew", riflemanOf(side.side)},
                {"Engineer", engineerOf(side.side)},
                {"SurvivorDivisor", "500"},
                {"DefaultDisguise", riflemanOf(side.side)},
                {"LoadingTheme", "LOADING"}});
  }
  addSection(ini, "Civilian", {{"UIName", nameLabel("Civilian")}});

  std::vector<std::string> countries;
  for (const SideEntry& side : demoSides()) {
    for (std::string_view country : side.countries) countries.emplace_back(country);
  }
  countries.emplace_back("Neutral");
  countries.emplace_back("Special");
  addTypeList(ini, "Countries", countries);
  // Runs on across the sides: 0 and 1 for the first, 2 and 3 for the second. With two countries a
  // side its parity makes a side's first country Gold and its second DarkBlue.
  int listIndex = 0;
  for (const SideEntry& side : demoSides()) {
    for (int c = 0; c < 2; ++c) {
      const std::string name(side.countries[c]);
      std::string bonusKey;
      // Must run before the initializer list below, because it fills bonusKey, which serves there
      // as a key.
      const std::string bonus = veteranBonus(side.side, c, bonusKey);
      addSection(ini, name,
                 {{"UIName", nameLabel(name)},
                  {"Name", titleOf(name)},
                  {"UITooltip", "STT:PlayerSide" + name},
                  {"Side", std::string(side.name)},
                  {"Prefix", std::string(1, side.letter)},
                  {"Suffix", std::string(side.name)},
                  {"Color", listIndex % 2 == 0 ? "Gold" : "DarkBlue"},
                  {"Multiplay", "yes"},
                  {"MultiplayPassive", "no"},
                  {"ListIndex", std::to_string(listIndex)},
                  {"SmartAI", "yes"},
                  {"File.LoadScreen", loadScreenFile(side.side)},
                  {"File.LoadScreenPAL", loadScreenPalette(side.side)},
                  {bonusKey, bonus}});
      ++listIndex;
    }
  }
  // These two match the Civilian entry in Sides and get neither a ListIndex nor a veteran bonus.
  for (const char* name : {"Neutral", "Special"}) {
    addSection(ini, name,
               {{"UIName", nameLabel(name)},
                {"Name", name},
                {"Side", "Civilian"},
                {"Prefix", "C"},
                {"Suffix", "Civilian"},
                {"Color", "LightGrey"},
                {"Multiplay", "no"},
                {"MultiplayPassive", "yes"}});
  }

  // Hue, saturation, value on a 0..255 scale.
  addSection(ini, "Colors",
             {{"Gold", "41,220,250"},
              {"DarkRed", "0,230,200"},
              {"DarkBlue", "160,210,220"},
              {"DarkGreen", "85,220,170"},
              {"Orange", "22,230,250"},
              {"DarkSky", "135,200,235"},
              {"Purple", "200,170,190"},
              {"Magenta", "225,220,235"},
              {"LightGrey", "0,0,180"},
              {"Grey", "0,0,128"},
              {"White", "0,0,255"},
              {"Black", "0,0,20"}});
}

}  // namespace veldrun::demo
