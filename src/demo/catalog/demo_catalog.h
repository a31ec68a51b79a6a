// The roster of the demo content: its sides and countries and every object
// with its rules name, the art it is drawn with and the files that art is
// stored in. Rules, art INI, strings, sprites and maps all read it, so a name
// is written in one place only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "demo/art/building_designs.h"
#include "demo/art/effect_painter.h"
#include "demo/art/infantry_painter.h"
#include "demo/art/interface_painter.h"
#include "demo/art/overlay_painter.h"
#include "demo/art/vehicle_painter.h"

namespace veldrun::demo {

// A playable side and its two multiplayer countries.
struct SideEntry {
  Side side;
  std::string_view name;  // the rules side: "Allied" or "Soviet"
  std::string_view countries[2];
  std::string_view evaTag;  // the announcer voice of eva.ini
  char letter;              // first letter of its art names: 'G' (Allied) or 'N' (Soviet)
};
const std::vector<SideEntry>& demoSides();
const SideEntry& sideEntry(Side side);

struct BuildingEntry {
  BuildingRole role;
  Side side;
  std::string name;  // rules and art name, e.g. "GACNST"
  Foundation foundation;
};
// In [BuildingTypes] order: the Allied base, then the Soviet base.
const std::vector<BuildingEntry>& demoBuildings();
const BuildingEntry& buildingEntry(BuildingRole role, Side side);

struct InfantryEntry {
  InfantryRole role;
  Side side;
  std::string name;  // e.g. "E1"
};
const std::vector<InfantryEntry>& demoInfantry();

struct VehicleEntry {
  VehicleRole role;
  Side side;
  std::string name;  // e.g. "MTNK"
};
const std::vector<VehicleEntry>& demoVehicles();
const VehicleEntry& vehicleEntry(VehicleRole role, Side side);

// Walls are buildings (built from the sidebar) and overlays (what the map holds).
struct WallEntry {
  Side side;
  std::string name;  // "GAWALL", "NAWALL"
};
const std::vector<WallEntry>& demoWalls();

// Ore and gem overlays: each a layout variant of the mineral, with the overlay
// id its tiberium range gives it.
struct MineralEntry {
  Mineral mineral;
  int variant;
  std::string name;  // "TIB01", "GEM01", ...
  int overlayId;
};
const std::vector<MineralEntry>& demoMinerals();

// The overlay list: the id of each name is its position.
const std::vector<std::string>& demoOverlayTypes();

struct TerrainObjectEntry {
  TerrainObjectKind kind;
  int variant;
  std::string name;  // "TREE01", "PINE01", "BUSH01", "ROCK01"
};
const std::vector<TerrainObjectEntry>& demoTerrainObjects();

// Explosions, smoke, muzzle flashes ([Animations]) and the projectile images.
struct EffectEntry {
  EffectKind kind;
  std::string name;  // "EXPLOLRG", ...
  bool isAnimation;  // listed in [Animations]; projectile images are not
};
const std::vector<EffectEntry>& demoEffects();
const EffectEntry& effectEntry(EffectKind kind);

// The animations the engine's own art overrides name (artbw.ini), by their image.
struct EngineAnimEntry {
  InterfaceAnim kind;
  std::string image;  // e.g. "WRENCH"; FLYERHELPER is drawn with the image BEHIND
};
const std::vector<EngineAnimEntry>& engineAnimations();

// File names, as the engine's image lookup derives them from art names.
// Buildings and walls are new-theater art stored in the generic variant: the
// second letter becomes 'g' ("GACNST" is found as "ggcnst.shp").
std::string genericArtFile(std::string_view artName);
std::string shpFile(std::string_view artName);
// Theater art (Theater=yes) of the temperate theater.
std::string temperateFile(std::string_view artName);
// The loading screen of a side's countries and its palette, e.g.
// "ls800a.shp" and "mplsa.pal".
std::string loadScreenFile(Side side);
std::string loadScreenPalette(Side side);
// The sidebar icon of an object, e.g. "GACNSTICON".
std::string cameoName(std::string_view objectName);
// The build-up, bib and active animations of a building.
std::string buildupName(std::string_view building);
std::string bibName(std::string_view building);
std::string activeAnimName(std::string_view building);

}  // namespace veldrun::demo
