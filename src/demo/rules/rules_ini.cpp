/*
 * Builds the text of rules.ini, ai.ini and the game-mode files in memory and hands them out as
 * content files. rules.ini is put together by the section writers, each adding to one shared
 * IniFile. ai.ini comes from a single list of teams: a team's position in that list numbers its
 * task force, team type and trigger, and these ids tie the sections together. The mode files come
 * from a small table, with two modes getting extra object sections.
 */
#include "demo/rules/rules_ini.h"

#include <fmt/format.h>

#include "demo/archives/archive_layout.h"
#include "demo/catalog/ini_builder.h"
#include "demo/rules/rules_sections.h"

namespace veldrun::demo {

namespace {

std::string allCountries() {
  return ownersOf(Side::Allied) + "," + ownersOf(Side::Soviet);
}

// Every game mode of the engine's catalogue (mpmodesbw.ini) has its rules
// file; free-for-all's comes with the engine.
struct ModeRules {
  const char* file;
  IniEntries dialog;  // [MultiplayerDialogSettings]
};

std::string modeRules(const ModeRules& mode) {
  IniFile ini;
  addSection(ini, "MultiplayerDialogSettings", mode.dialog);
  // The string_view makes this compare characters; two const char pointers would compare
  // addresses. The name must match the table in modeRuleFiles, or the extra sections are silently
  // left out.
  if (std::string_view(mode.file) == "mpunholy.ini") {
    // The unholy alliance: every country builds both sides' arsenals.
    auto everyone = [&](const std::string& name) { addSection(ini, name, {{"Owner", allCountries()}}); };
    // Only the Owner key is written for each object, with the countries of both sides joined by
    // commas.
    for (const BuildingEntry& b : demoBuildings()) everyone(b.name);
    for (const WallEntry& w : demoWalls()) everyone(w.name);
    for (const InfantryEntry& i : demoInfantry()) everyone(i.name);
    for (const VehicleEntry& v : demoVehicles()) everyone(v.name);
  }
  if (std::string_view(mode.file) == "mpmeat.ini") {
    // The meat grinder: no heavy tanks, bigger starting armies.
    for (Side side : kAllSides)
      addSection(ini, vehicleEntry(VehicleRole::HeavyTank, side).name, {{"TechLevel", "-1"}});
  }
  return ini.toString();
}

const std::vector<ModeRules>& modeRuleFiles() {
  // Built on the first call and shared afterwards. In mpmw.ini the money range of 10000 to 50000
  // in steps of 5000 gives nine values, and the default of 30000 is the fifth.
  static const std::vector<ModeRules> kModes = {
      {"mpbattle.ini", {{"Money", "10000"}, {"ShortGame", "yes"}}},
      {"mpteammd.ini", {{"Money", "10000"}, {"MustAlly", "yes"}, {"AllyChangeAllowed", "no"}}},
      {"mpmw.ini",
       {{"MinMoney", "10000"}, {"Money", "30000"}, {"MaxMoney", "50000"}, {"MoneyIncrement", "5000"}}},
      {"mpduel.ini", {{"Money", "10000"}, {"AlliesAllowed", "no"}, {"ShortGame", "yes"}}},
      {"mpmeat.ini", {{"Money", "5000"}, {"MinUnitCount", "5"}, {"UnitCount", "10"}, {"MaxUnitCount", "20"}}},
      {"mpnaval.ini", {{"Money", "10000"}, {"SuperWeapons", "no"}}},
      {"mpunholy.ini", {{"Money", "10000"}}},
      {"mpcoop.ini", {{"Money", "10000"}, {"MustAlly", "yes"}, {"AllyChangeAllowed", "no"}}},
  };
  return kModes;
}

// ai.ini: task forces, scripts, teams and the triggers that send them.
struct AiTeam {
  Side side;
  std::string title;
  std::vector<std::pair<int, std::string>> members;  // count, unit
  // The starting weight; the trigger derives its lower and upper limits from it.
  int weight;
};

std::vector<AiTeam> aiTeams() {
  std::vector<AiTeam> teams;
  for (Side side : kAllSides) {
    std::string rifleman, light, heavy;
    for (const InfantryEntry& i : demoInfantry()) {
      // There is no break, so the last matching rifleman wins; with none the name stays empty.
      if (i.side == side && i.role == InfantryRole::Rifleman) rifleman = i.name;
    }
    light = vehicleEntry(VehicleRole::LightTank, side).name;
    heavy = vehicleEntry(VehicleRole::HeavyTank, side).name;
    const std::string prefix = side == Side::Allied ? "Allied" : "Soviet";
    teams.push_back({side, prefix + " rifle squad", {{6, rifleman}}, 60});
    teams.push_back({side, prefix + " light tanks", {{4, light}}, 50});
    teams.push_back({side, prefix + " armour column", {{3, heavy}, {2, light}}, 40});
    teams.push_back({side, prefix + " combined arms", {{2, heavy}, {2, light}, {4, rifleman}}, 30});
  }
  return teams;
}

}  // namespace

// The four writers fill the same IniFile, and the text is taken only after the last one has run.
std::string demoRulesIni() {
  IniFile ini;
  addGlobalSections(ini);
  addPlayerSections(ini);
  addObjectSections(ini);
  addCombatSections(ini);
  return ini.toString();
}

std::string demoAiIni() {
  IniFile ini;
  const std::vector<AiTeam> teams = aiTeams();
  // The kinds are 0 for task forces, 1 for the script, 2 for team types and 3 for triggers, so
  // id(2, 3) gives "01000203-G". Kinds keep equal positions n from clashing.
  auto id = [](int kind, size_t n) { return fmt::format("0100{:02}{:02}-G", kind, n); };
  IniSection& taskForces = ini.getOrCreateSection("TaskForces");
  for (size_t n = 0; n < teams.size(); ++n) taskForces.set(std::to_string(n), id(0, n));
  for (size_t n = 0; n < teams.size(); ++n) {
    IniEntries keys = {{"Name", teams[n].title}};
    // Members are keyed from 0 as count,unit: the armour column gets "0" with 3 heavy tanks and
    // "1" with 2 light ones.
    for (size_t m = 0; m < teams[n].members.size(); ++m)
      keys.emplace_back(std::to_string(m),
                        fmt::format("{},{}", teams[n].members[m].first, teams[n].members[m].second));
    keys.emplace_back("Group", "-1");
    addSection(ini, id(0, n), keys);
  }
  // One script: attack anything, then guard.
  addSection(ini, "ScriptTypes", {{"0", id(1, 0)}});
  addSection(ini, id(1, 0), {{"Name", "Attack anything"}, {"0", "0,2"}, {"1", "5,30"}});
  IniSection& teamTypes = ini.getOrCreateSection("TeamTypes");
  for (size_t n = 0; n < teams.size(); ++n) teamTypes.set(std::to_string(n), id(2, n));
  for (size_t n = 0; n < teams.size(); ++n) {
    // TaskForce uses the same n as the team, so both loops must walk the same unchanged list.
    // Every team shares the one script.
    addSection(ini, id(2, n),
               {{"Name", teams[n].title},
                {"Max", "5"},
                {"Priority", "5"},
                {"TaskForce", id(0, n)},
                {"Script", id(1, 0)},
                {"House", "<none>"},
                {"TechLevel", "0"},
                {"Group", "-1"},
                {"VeteranLevel", "1"},
                {"Autocreate", "yes"},
                {"Aggressive", "yes"},
                {"Prebuild", "no"},
                {"Reinforce", "no"},
                {"Recruiter", "no"},
                {"Full", "no"}});
  }
  // Name, team, owner, tech level, condition type, condition object,
  // comparator, weights (start, min, max), skirmish, unused, side, base
  // defence, second team, enabled on easy / medium / hard.
  IniSection& triggers = ini.getOrCreateSection("AITriggerTypes");
  for (size_t n = 0; n < teams.size(); ++n) {
    const int side = teams[n].side == Side::Allied ? 1 : 2;
    // The fields are positional, so a comma in a title would shift all that follow. A weight of 60
    // gives a start of 60, a minimum of 60 / 5 = 12 and a maximum of 60 + 20 = 80; the decimals
    // are literal text because the weights are integers.
    triggers.set(id(3, n),
                 fmt::format("{},{},<all>,1,-1,<none>,{},{}.000000,{}.000000,{}.000000,1,0,{},0,<none>,1,1,1",
                             teams[n].title, id(2, n), std::string(64, '0'), teams[n].weight,
                             teams[n].weight / 5, teams[n].weight + 20, side));
  }
  return ini.toString();
}

ContentFiles rulesFiles() {
  ContentFiles files = {textFile(std::string(kLocalMix), "rules.ini", demoRulesIni()),
                        textFile(std::string(kLocalMix), "ai.ini", demoAiIni())};
  // Adds one file per table row after the two fixed ones, all placed in the same archive.
  for (const ModeRules& mode : modeRuleFiles())
    files.push_back(textFile(std::string(kLocalMix), mode.file, modeRules(mode)));
  return files;
}

}  // namespace veldrun::demo
