/*
 * Turns the demo catalog into the object sections of the rules. addObjectSections() first writes
 * the type lists that register the names, then one section per building, wall, soldier, vehicle,
 * terrain object and mineral. For the playable objects, keys are put together in layers: identity
 * shared by all of them, values for the role and side, then keys common to the kind, with weapons
 * looked up by object name. Links between objects, such as yard and MCV, are resolved through the
 * catalog for the same side, so both ends agree.
 */
#include <fmt/format.h>

#include "demo/catalog/ini_builder.h"
#include "demo/catalog/titles.h"
#include "demo/rules/rules_sections.h"
#include "demo/sounds/sound_catalog.h"

namespace veldrun::demo {

namespace {

// The two locomotor ids differ in a single digit, the last one of the first group: 4 for infantry,
// 1 for vehicles. Swapping them gives soldiers the movement of vehicles.
constexpr const char* kInfantryLocomotor = "{4A582744-9839-11d1-B709-00A024DDAFD1}";
constexpr const char* kVehicleLocomotor = "{4A582741-9839-11d1-B709-00A024DDAFD1}";

// Keys shared by buildings, walls, infantry and vehicles. Terrain objects and minerals have no
// owner and set their names themselves.
IniEntries identity(const std::string& name, Side side) {
  return {{"UIName", nameLabel(name)},
          {"Name", titleOf(name)},
          {"Owner", ownersOf(side)},
          {"AIBasePlanningSide", side == Side::Allied ? "0" : "1"}};
}

// Adds to the end without looking for a key that is already there, so the layers of one section
// must not share keys. The two arguments must be different lists, since a vector cannot insert a
// range of its own elements.
void append(IniEntries& to, const IniEntries& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// Leaves out the key of an unused slot instead of writing an empty value. The name must equal the
// user column of the weapon table exactly: HTNKA gets Primary and Secondary, E1 gets Primary, and
// an object without a row gets neither.
void addWeapons(IniEntries& entries, std::string_view name) {
  if (!primaryWeapon(name).empty()) entries.emplace_back("Primary", primaryWeapon(name));
  if (!secondaryWeapon(name).empty()) entries.emplace_back("Secondary", secondaryWeapon(name));
}

// Power is balanced over the roles. One of each Allied consumer takes 50 + 10 + 25 + 25 = 110 of
// the 200 that a plant gives; the Soviet set takes 50 + 10 + 25 + 75 = 160 of 150, so that side
// needs a second plant.
IniEntries buildingKeys(const BuildingEntry& b) {
  const bool allied = b.side == Side::Allied;
  // The construction yard packs up into this vehicle, whose DeploysInto in vehicleKeys() names the
  // yard of the same side; the two keys have to stay a pair.
  const std::string& mcv = vehicleEntry(VehicleRole::Mcv, b.side).name;
  const std::string& harvester = vehicleEntry(VehicleRole::Harvester, b.side).name;
  IniEntries keys = identity(b.name, b.side);
  // Each case fills this list. A new role needs its own case, because without one the list stays
  // empty and the section has no Strength, Cost or Power.
  IniEntries role;
  switch (b.role) {
    case BuildingRole::ConstructionYard:
      // TechLevel -1 keeps the yard out of the build menu; a player gets one by deploying an MCV.
      role = {{"Strength", "1000"},
              {"Armor", "concrete"},
              {"TechLevel", "-1"},
              {"Cost", "3000"},
              {"Points", "60"},
              {"Power", "0"},
              {"Sight", "6"},
              {"BuildCat", "Tech"},
              {"Factory", "BuildingType"},
              {"ConstructionYard", "yes"},
              {"UndeploysInto", mcv},
              {"BaseNormal", "yes"},
              {"Capturable", "yes"},
              {"Crewed", "yes"},
              {"LeaveRubble", "yes"},
              {"ThreatPosed", "0"}};
      break;
    case BuildingRole::PowerPlant:
      // Both sides pay 4 credits per unit of power: 800 for 200 and 600 for 150.
      role = {{"Strength", "750"},    {"Armor", "wood"},
              {"TechLevel", "1"},     {"Cost", allied ? "800" : "600"},
              {"Points", "40"},       {"Power", allied ? "200" : "150"},
              {"Sight", "4"},         {"BuildCat", "Power"},
              {"Capturable", "yes"},  {"Crewed", "yes"},
              {"LeaveRubble", "yes"}, {"AmbientSound", std::string(kPowerPlantHum)}};
      break;
    case BuildingRole::Refinery:
      // FreeUnit supplies a harvester of the same side with the building, so income starts before
      // there is a war factory.
      role = {
          {"Strength", "900"},      {"Armor", "wood"},     {"TechLevel", "1"},      {"Prerequisite", "POWER"},
          {"Cost", "2000"},         {"Points", "50"},      {"Power", "-50"},        {"Sight", "4"},
          {"BuildCat", "Resource"}, {"Refinery", "yes"},   {"FreeUnit", harvester}, {"NumberOfDocks", "1"},
          {"Storage", "500"},       {"Capturable", "yes"}, {"Crewed", "yes"},       {"LeaveRubble", "yes"}};
      break;
    case BuildingRole::Barracks:
      // Here the side selects a key, not a value: GDIBarracks for Allied and NODBarracks for
      // Soviet, one of them per building.
      role = {{"Strength", "500"},
              {"Armor", "wood"},
              {"TechLevel", "1"},
              {"Prerequisite", "POWER"},
              {"Cost", "500"},
              {"Points", "30"},
              {"Power", "-10"},
              {"Sight", "4"},
              {"BuildCat", "Combat"},
              {"Factory", "InfantryType"},
              {allied ? "GDIBarracks" : "NODBarracks", "yes"},
              {"Capturable", "yes"},
              {"Crewed", "yes"},
              {"LeaveRubble", "yes"}};
      break;
    case BuildingRole::WarFactory:
      // Both prerequisites must be met, which sets the build order: power plant first, then
      // refinery and barracks, then this.
      role = {{"Strength", "1000"},      {"Armor", "steel"},
              {"TechLevel", "2"},        {"Prerequisite", "PROC,BARRACKS"},
              {"Cost", "2000"},          {"Points", "60"},
              {"Power", "-25"},          {"Sight", "4"},
              {"BuildCat", "Combat"},    {"Factory", "UnitType"},
              {"WeaponsFactory", "yes"}, {"Capturable", "yes"},
              {"Crewed", "yes"},         {"LeaveRubble", "yes"}};
      break;
    case BuildingRole::DefenseTower:
      // Powered makes the Soviet tower stop when power runs low, while the Allied one keeps
      // firing. BaseNormal is no, so a tower does not extend the area where the player may build,
      // and a line of towers cannot creep outwards.
      role = {{"Strength", allied ? "500" : "600"},
              {"Armor", "concrete"},
              {"TechLevel", "2"},
              {"Prerequisite", "BARRACKS"},
              {"Cost", allied ? "700" : "800"},
              {"Points", "25"},
              {"Power", allied ? "-25" : "-75"},
              {"Powered", allied ? "no" : "yes"},
              {"Sight", "7"},
              {"BuildCat", "Combat"},
              {"IsBaseDefense", "yes"},
              {"DefaultToGuardArea", "yes"},
              {"Adjacent", "4"},
              {"BaseNormal", "no"},
              {"ThreatPosed", "30"}};
      // The tower is the one building role that asks for weapons; a weapon row for any other
      // building would not reach its section.
      addWeapons(role, b.name);
      break;
  }
  append(keys, role);
  // Common to the six roles, so none of these keys may be set in a case above as well.
  append(keys, {{"Explodes", "no"},
                {"Explosion", effectEntry(EffectKind::LargeExplosion).name + "," +
                                  effectEntry(EffectKind::SmallExplosion).name},
                {"DieSound", std::string(kBuildingDieSound)},
                {"Repairable", "yes"},
                {"ClickRepairable", "yes"}});
  return keys;
}

// Walls: a building type (built from the sidebar, placed as an overlay) and
// the overlay type of the same name.
IniEntries wallKeys(const WallEntry& wall) {
  // As both types share a name, they share this one section, which therefore mixes keys for the
  // sidebar, such as Cost and BuildCat, with keys for the overlay, such as Wall and Land.
  IniEntries keys = identity(wall.name, wall.side);
  // The prerequisite names the construction yard of the wall's own side, because the General
  // section has no generic group for yards.
  append(keys, {{"Strength", wall.side == Side::Allied ? "300" : "400"},
                {"Armor", "concrete"},
                {"TechLevel", "1"},
                {"Prerequisite", buildingEntry(BuildingRole::ConstructionYard, wall.side).name},
                {"Cost", "100"},
                {"Points", "5"},
                {"Power", "0"},
                {"Sight", "0"},
                {"BuildCat", "Combat"},
                {"Wall", "yes"},
                {"Land", "Wall"},
                {"Capturable", "no"},
                {"Repairable", "no"},
                {"Insignificant", "yes"},
                {"DieSound", std::string(kSmallExplosionSound)}});
  return keys;
}

// The role is tested before the side, so engineers are equal on both sides (75 strength, cost
// 500), while soldiers differ: 125 for 200 credits Allied, 100 for 100 Soviet.
IniEntries infantryKeys(const InfantryEntry& i) {
  const bool engineer = i.role == InfantryRole::Engineer;
  const bool allied = i.side == Side::Allied;
  const Voice voice = engineer ? Voice::Engineer : Voice::Soldier;
  IniEntries keys = identity(i.name, i.side);
  append(keys, {{"Strength", engineer ? "75" : (allied ? "125" : "100")},
                {"Armor", engineer ? "none" : "flak"},
                {"TechLevel", "1"},
                {"Prerequisite", "BARRACKS"},
                {"Cost", engineer ? "500" : (allied ? "200" : "100")},
                {"Points", "5"},
                {"Sight", engineer ? "4" : "5"},
                {"Speed", "4"},
                {"Locomotor", kInfantryLocomotor},
                {"Crushable", "yes"},
                {"Pip", engineer ? "yellow" : "green"},
                {"Size", "1"},
                {"ThreatPosed", engineer ? "0" : "10"},
                {"VoiceSelect", voiceSound(i.side, voice, VoiceLine::Select)},
                {"VoiceMove", voiceSound(i.side, voice, VoiceLine::Move)},
                {"DieSound", std::string(kInfantryDieSound)}});
  // Engineers get no attack voice and no weapon lookup, and their Move line also serves as the
  // capture voice.
  if (engineer) {
    append(keys, {{"Engineer", "yes"},
                  {"Fraidycat", "yes"},
                  {"VoiceCapture", voiceSound(i.side, voice, VoiceLine::Move)}});
  } else {
    append(keys, {{"VoiceAttack", voiceSound(i.side, voice, VoiceLine::Attack)}, {"Occupier", "yes"}});
    addWeapons(keys, i.name);
  }
  return keys;
}

IniEntries vehicleKeys(const VehicleEntry& v) {
  const bool allied = v.side == Side::Allied;
  IniEntries keys = identity(v.name, v.side);
  IniEntries role;
  // Starts as Tank; the harvester and MCV cases change it to Utility. It picks the voice lines and
  // decides below whether there is an attack line.
  Voice voice = Voice::Tank;
  switch (v.role) {
    case VehicleRole::LightTank:
      // The sides trade strength for speed: 300 at speed 7 for Allied, 280 at speed 8 for Soviet.
      role = {{"Strength", allied ? "300" : "280"},
              {"Armor", "heavy"},
              {"TechLevel", "2"},
              {"Prerequisite", "FACTORY"},
              {"Cost", allied ? "700" : "650"},
              {"Points", "25"},
              {"Speed", allied ? "7" : "8"},
              {"ROT", "5"},
              {"Sight", "8"},
              {"Turret", "yes"},
              {"Crusher", "yes"},
              {"MovementZone", "Crusher"},
              {"Weight", "3.5"},
              {"ThreatPosed", "20"}};
      break;
    case VehicleRole::HeavyTank:
      // Needs a refinery as well as a war factory, and TechLevel 3 in place of the light tank's 2.
      role = {{"Strength", allied ? "450" : "500"},
              {"Armor", "heavy"},
              {"TechLevel", "3"},
              {"Prerequisite", "FACTORY,PROC"},
              {"Cost", allied ? "1000" : "900"},
              {"Points", "40"},
              {"Speed", "5"},
              {"ROT", "4"},
              {"Sight", "7"},
              {"Turret", "yes"},
              {"Crusher", "yes"},
              {"MovementZone", "Crusher"},
              {"Weight", "4"},
              {"ThreatPosed", "30"}};
      break;
    case VehicleRole::Harvester:
      voice = Voice::Utility;
      // Dock must name the refinery of the same side, where the load is sold. With ore at 25 per
      // unit, a full load is 20 x 25 = 500 for Allied and 40 x 25 = 1000 for Soviet, whose
      // harvester is slower.
      role = {{"Strength", allied ? "600" : "1000"},
              {"Armor", "heavy"},
              {"TechLevel", "1"},
              {"Prerequisite", "FACTORY,PROC"},
              {"Cost", "1400"},
              {"Points", "35"},
              {"Speed", allied ? "6" : "4"},
              {"ROT", "5"},
              {"Sight", "4"},
              {"Harvester", "yes"},
              {"Dock", buildingEntry(BuildingRole::Refinery, v.side).name},
              {"Storage", allied ? "20" : "40"},
              {"PipScale", "Tiberium"},
              {"Crusher", "yes"},
              {"MovementZone", "Crusher"},
              {"Weight", "3.5"},
              {"ThreatPosed", "0"}};
      break;
    case VehicleRole::Mcv:
      voice = Voice::Utility;
      // DeploysInto is the other half of the yard's UndeploysInto. BuildLimit holds a player to
      // one at a time.
      role = {{"Strength", "1000"},
              {"Armor", "medium"},
              {"TechLevel", "2"},
              {"Prerequisite", "FACTORY"},
              {"Cost", "3000"},
              {"Points", "60"},
              {"Speed", "4"},
              {"ROT", "5"},
              {"Sight", "6"},
              {"BuildLimit", "1"},
              {"DeploysInto", buildingEntry(BuildingRole::ConstructionYard, v.side).name},
              {"DeploySound", std::string(kDeploySound)},
              {"Crusher", "yes"},
              {"MovementZone", "Crusher"},
              {"Weight", "4"},
              {"ThreatPosed", "0"}};
      break;
  }
  append(keys, role);
  // Has to come after the switch, since the voice lines depend on the value chosen there.
  append(keys, {{"Locomotor", kVehicleLocomotor},
                {"Crewed", "yes"},
                {"Explosion", effectEntry(EffectKind::SmallExplosion).name},
                {"MaxDebris", "2"},
                {"VoiceSelect", voiceSound(v.side, voice, VoiceLine::Select)},
                {"VoiceMove", voiceSound(v.side, voice, VoiceLine::Move)},
                {"DieSound", std::string(kVehicleDieSound)}});
  // Utility vehicles have no attack line, like engineers among the infantry.
  if (voice == Voice::Tank) keys.emplace_back("VoiceAttack", voiceSound(v.side, voice, VoiceLine::Attack));
  // Runs for each vehicle, whatever its role; those without a row in the weapon table come out
  // unchanged.
  addWeapons(keys, v.name);
  return keys;
}

// Kinds other than boulder and bush fall through to the last value, for example 800 strength and
// wood armour. The occupation bits are a mask of places within the cell: 3 is binary 011 and
// blocks two of them, 7 is 111 and blocks three, so a bush leaves more room for infantry.
IniEntries terrainObjectKeys(const TerrainObjectEntry& t) {
  const bool rock = t.kind == TerrainObjectKind::Boulder;
  const bool bush = t.kind == TerrainObjectKind::Bush;
  return {{"UIName", nameLabel(t.name)},
          {"Name", titleOf(t.name)},
          {"Strength", rock   ? "1000"
                       : bush ? "150"
                              : "800"},
          {"Armor", rock ? "concrete" : "wood"},
          {"Immune", rock ? "yes" : "no"},
          {"RadarInvisible", bush ? "yes" : "no"},
          {"TemperateOccupationBits", bush ? "3" : "7"},
          {"SnowOccupationBits", bush ? "3" : "7"}};
}

// Land sends movement to the Tiberium row of the land types, so wheels cross a mineral field at
// 80% and tracks at 90%.
IniEntries mineralKeys(const MineralEntry& m) {
  return {{"UIName", nameLabel(m.name)},
          {"Name", titleOf(m.name)},
          {"Tiberium", "yes"},
          {"Land", "Tiberium"},
          {"RadarInvisible", "no"}};
}

// Works for any catalog entry with a name that converts to std::string. The names are copied, so a
// caller may add to the result without touching the catalog.
template <class Entry>
std::vector<std::string> namesOf(const std::vector<Entry>& entries) {
  std::vector<std::string> names;
  for (const Entry& entry : entries) names.push_back(entry.name);
  return names;
}

}  // namespace

// Names are registered before their sections are written. Both parts walk the same catalog lists,
// so an added entry is registered and described without a change here.
void addObjectSections(IniFile& ini) {
  std::vector<std::string> buildings = namesOf(demoBuildings());
  // Walls go into BuildingTypes as well because they are built from the sidebar.
  for (const WallEntry& wall : demoWalls()) buildings.push_back(wall.name);
  addTypeList(ini, "BuildingTypes", buildings);
  addTypeList(ini, "InfantryTypes", namesOf(demoInfantry()));
  addTypeList(ini, "VehicleTypes", namesOf(demoVehicles()));
  addTypeList(ini, "AircraftTypes", {});
  addTypeList(ini, "TerrainTypes", namesOf(demoTerrainObjects()));
  addTypeList(ini, "SmudgeTypes", {});
  std::vector<std::string> animations;
  // Effects that are not flagged as animations are left out of the list; the projectile sections
  // can still use their names as Image.
  for (const EffectEntry& effect : demoEffects()) {
    if (effect.isAnimation) animations.push_back(effect.name);
  }
  // Adds one active animation per building. Walls are not in demoBuildings() and so get none.
  for (const BuildingEntry& b : demoBuildings()) animations.push_back(activeAnimName(b.name));
  addTypeList(ini, "Animations", animations);
  addTypeList(ini, "VoxelAnims", {});
  addTypeList(ini, "OverlayTypes", demoOverlayTypes());
  addTypeList(ini, "SuperWeaponTypes", {});

  for (const BuildingEntry& b : demoBuildings()) addSection(ini, b.name, buildingKeys(b));
  // One call per wall is enough for both of its types, as they read the same section.
  for (const WallEntry& wall : demoWalls()) addSection(ini, wall.name, wallKeys(wall));
  for (const InfantryEntry& i : demoInfantry()) addSection(ini, i.name, infantryKeys(i));
  for (const VehicleEntry& v : demoVehicles()) addSection(ini, v.name, vehicleKeys(v));
  for (const TerrainObjectEntry& t : demoTerrainObjects()) addSection(ini, t.name, terrainObjectKeys(t));
  for (const MineralEntry& m : demoMinerals()) addSection(ini, m.name, mineralKeys(m));
}

}  // namespace veldrun::demo
