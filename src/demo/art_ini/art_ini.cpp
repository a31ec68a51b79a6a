/*
 * Writes art.ini from the demo catalog: demoArtIni walks the catalog's lists, and one helper per
 * kind of object adds the sections to a shared IniFile, which is turned into text at the end.
 * Names of icons, build-ups, bibs and lamp animations come from the catalog's naming functions, so
 * the keys agree with whatever else uses those functions. artFiles wraps the text as a content
 * file.
 */
#include "demo/art_ini/art_ini.h"

#include <fmt/format.h>

#include "demo/archives/archive_layout.h"
#include "demo/art/building_painter.h"
#include "demo/catalog/demo_catalog.h"
#include "demo/catalog/ini_builder.h"
#include "demo/sounds/sound_catalog.h"

namespace veldrun::demo {

namespace {

// Every infantry section refers to this one section, which demoArtIni fills, so all soldiers share
// the same frame layout.
constexpr const char* kSoldierSequence = "SoldierSequence";

// Height of the health bar above the ground, in cells.
int buildingHeight(BuildingRole role) {
  // The value feeds Height and OccupyHeight, and anything above 2 also turns on CanHideThings.
  switch (role) {
    case BuildingRole::ConstructionYard:
    case BuildingRole::WarFactory:
      return 4;
    case BuildingRole::PowerPlant:
    case BuildingRole::Refinery:
      return 3;
    case BuildingRole::Barracks:
    case BuildingRole::DefenseTower:
      return 2;
  }
  return 2;
}

void addBuildingArt(IniFile& ini, const BuildingEntry& b) {
  const int height = buildingHeight(b.role);
  IniEntries keys = {{"Cameo", cameoName(b.name)},
                     {"Foundation", fmt::format("{}x{}", b.foundation.width, b.foundation.height)},
                     {"NewTheater", "yes"},
                     {"Remapable", "yes"},
                     {"Height", std::to_string(height)},
                     {"OccupyHeight", std::to_string(height)},
                     {"CanHideThings", height > 2 ? "yes" : "no"},
                     {"Buildup", buildupName(b.name)},
                     {"BibShape", bibName(b.name)},
                     {"ActiveAnim", activeAnimName(b.name)},
                     {"ActiveAnimPowered", "yes"},
                     {"ActiveAnimX", "0"},
                     {"ActiveAnimY", "0"}};
  // Harvesters wait for the dock on the cell beside the refinery's right edge.
  if (b.role == BuildingRole::Refinery)
    keys.emplace_back("QueueingCell", fmt::format("{},1", b.foundation.width));
  // The section is named after the building's image, while the animation below gets its own
  // section, whose name must equal the ActiveAnim value above.
  addSection(ini, b.name, keys);
  // The blinking lamps, looping while the building has power.
  addSection(ini, activeAnimName(b.name),
             {{"NewTheater", "yes"},
              {"Start", "0"},
              {"LoopStart", "0"},
              {"LoopEnd", std::to_string(kLampAnimFrames)},
              {"LoopCount", "-1"},
              {"Rate", "240"}});
}

void addInfantryArt(IniFile& ini, const InfantryEntry& i) {
  addSection(ini, i.name,
             {{"Cameo", cameoName(i.name)},
              {"Sequence", kSoldierSequence},
              {"Remapable", "yes"},
              {"Crawls", "no"},
              {"PrimaryFireFLH", "80,0,100"}});
}

void addVehicleArt(IniFile& ini, const VehicleEntry& v) {
  IniEntries keys = {{"Cameo", cameoName(v.name)}, {"Voxel", "yes"}, {"Remapable", "yes"}};
  // The trucks have no turret or barrel section, so they get no turret offset or firing positions.
  if (v.role == VehicleRole::LightTank || v.role == VehicleRole::HeavyTank) {
    keys.emplace_back("TurretOffset", "0");
    keys.emplace_back("PrimaryFireFLH", "160,0,90");
    keys.emplace_back("SecondaryFireFLH", "60,40,110");
  }
  addSection(ini, v.name, keys);
}

std::string effectRate(EffectKind kind) {
  // Projectiles return from addEffectArt before the rate is asked for, so the default serves the
  // two explosions.
  switch (kind) {
    case EffectKind::MuzzleFlash:
      return "1800";
    case EffectKind::SmokePuff:
      return "600";
    default:
      return "900";
  }
}

void addEffectArt(IniFile& ini, const EffectEntry& effect) {
  // Projectiles are still pictures here: they need no timing keys, only the note that they do not
  // rotate.
  if (!effect.isAnimation) {
    addSection(ini, effect.name, {{"Rotates", "no"}});
    return;
  }
  // LoopCount 1 plays the effect once, unlike the endless -1 of the building lamps.
  IniEntries keys = {{"Rate", effectRate(effect.kind)}, {"Start", "0"}, {"LoopCount", "1"}};
  if (effect.kind == EffectKind::LargeExplosion)
    keys.emplace_back("Report", std::string(kLargeExplosionSound));
  if (effect.kind == EffectKind::SmallExplosion)
    keys.emplace_back("Report", std::string(kSmallExplosionSound));
  if (effect.kind == EffectKind::LargeExplosion || effect.kind == EffectKind::SmallExplosion)
    keys.emplace_back("Crater", "no");
  addSection(ini, effect.name, keys);
}

}  // namespace

std::string demoArtIni() {
  IniFile ini;
  for (const BuildingEntry& b : demoBuildings()) addBuildingArt(ini, b);
  for (const WallEntry& wall : demoWalls())
    addSection(ini, wall.name,
               {{"Cameo", cameoName(wall.name)}, {"NewTheater", "yes"}, {"Remapable", "yes"}});
  for (const InfantryEntry& i : demoInfantry()) addInfantryArt(ini, i);
  // The sequence section is filled completely before further sections are added, so the reference
  // is not used across later insertions.
  IniSection& sequence = ini.getOrCreateSection(kSoldierSequence);
  for (const InfantrySequence& s : infantrySequences()) {
    // Start 8, count 6 and multiplier 6, for example, become "8,6,6".
    std::string value = fmt::format("{},{},{}", s.start, s.count, s.facingMultiplier);
    // A zero means no fixed facing, and the fourth field is then left out. Wrapping the comma in
    // std::string makes the + join text.
    if (s.onlyFacing != 0) value += std::string(",") + s.onlyFacing;
    sequence.set(std::string(s.name), value);
  }
  for (const VehicleEntry& v : demoVehicles()) addVehicleArt(ini, v);
  // Trees and rocks are marked as theater-independent, the minerals below as theater-specific.
  for (const TerrainObjectEntry& t : demoTerrainObjects()) addSection(ini, t.name, {{"Theater", "no"}});
  for (const MineralEntry& m : demoMinerals()) addSection(ini, m.name, {{"Theater", "yes"}});
  for (const EffectEntry& effect : demoEffects()) addEffectArt(ini, effect);
  return ini.toString();
}

ContentFiles artFiles() {
  return {textFile(std::string(kLocalMix), "art.ini", demoArtIni())};
}

}  // namespace veldrun::demo
