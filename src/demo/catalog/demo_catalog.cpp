/*
 * Holds the lists of everything the demo contains, together with the rules that turn object names
 * into file and section names. Each list is a function-local static, built on first use and
 * constant afterwards, so references to it and its entries stay valid until the program ends. Some
 * lists are derived from others: the overlay types combine walls and minerals, and the buildings,
 * infantry and vehicles take their names from the painters' image names. The lookup functions
 * search these lists and throw when nothing matches.
 */
#include "demo/catalog/demo_catalog.h"

#include <fmt/format.h>

#include <stdexcept>

#include "common/text.h"

namespace veldrun::demo {

namespace {

// The tiberium ranges of the overlay list: ore (Riparius) from 102, gems
// (Cruentus) from 27. The slots in between hold nothing in the demo.
constexpr int kFirstGemOverlay = 27;
constexpr int kFirstOreOverlay = 102;
// Both minerals have four variants, so ore takes overlay numbers 102 to 105 and gems 27 to 30.
constexpr int kMineralVariants = 4;

// Returns a reference into the given vector, so the vector must outlive the result; the static
// lists here do. The first match wins, and a miss throws because it means the catalog itself is
// incomplete.
template <class Entry, class Match>
const Entry& findEntry(const std::vector<Entry>& entries, Match match, const char* what) {
  for (const Entry& entry : entries) {
    if (match(entry)) return entry;
  }
  throw std::logic_error(std::string("No demo ") + what);
}

}  // namespace

const std::vector<SideEntry>& demoSides() {
  static const std::vector<SideEntry> kSides = {
      {Side::Allied, "Allied", {"Westria", "Nordhal"}, "Allied", 'G'},
      {Side::Soviet, "Soviet", {"Vostara", "Karzhan"}, "Russian", 'N'},
  };
  return kSides;
}

const SideEntry& sideEntry(Side side) {
  return findEntry(
      demoSides(), [&](const SideEntry& e) { return e.side == side; }, "side");
}

const std::vector<BuildingEntry>& demoBuildings() {
  static const std::vector<BuildingEntry> kBuildings = [] {
    std::vector<BuildingEntry> entries;
    // Grouped by side, then by role, whereas infantry and vehicles are grouped by role with the
    // sides next to each other.
    for (Side side : kAllSides) {
      for (BuildingRole role : kAllBuildingRoles)
        entries.push_back({role, side, std::string(buildingImageName(role, side)), defaultFoundation(role)});
    }
    return entries;
  }();
  return kBuildings;
}

const BuildingEntry& buildingEntry(BuildingRole role, Side side) {
  return findEntry(
      demoBuildings(), [&](const BuildingEntry& e) { return e.role == role && e.side == side; }, "building");
}

const std::vector<InfantryEntry>& demoInfantry() {
  static const std::vector<InfantryEntry> kInfantry = [] {
    std::vector<InfantryEntry> entries;
    for (InfantryRole role : kAllInfantryRoles) {
      for (Side side : kAllSides) entries.push_back({role, side, std::string(infantryImageName(role, side))});
    }
    return entries;
  }();
  return kInfantry;
}

const std::vector<VehicleEntry>& demoVehicles() {
  static const std::vector<VehicleEntry> kVehicles = [] {
    std::vector<VehicleEntry> entries;
    for (VehicleRole role : kAllVehicleRoles) {
      for (Side side : kAllSides) entries.push_back({role, side, std::string(vehicleImageName(role, side))});
    }
    return entries;
  }();
  return kVehicles;
}

const VehicleEntry& vehicleEntry(VehicleRole role, Side side) {
  return findEntry(
      demoVehicles(), [&](const VehicleEntry& e) { return e.role == role && e.side == side; }, "vehicle");
}

const std::vector<WallEntry>& demoWalls() {
  // The order matters: demoOverlayTypes puts these names first, which gives the walls overlay
  // numbers 0 and 1.
  static const std::vector<WallEntry> kWalls = {{Side::Allied, "GAWALL"}, {Side::Soviet, "NAWALL"}};
  return kWalls;
}

const std::vector<MineralEntry>& demoMinerals() {
  static const std::vector<MineralEntry> kMinerals = [] {
    std::vector<MineralEntry> entries;
    // Variants count from 0 while names count from 1: ore variant 0 is TIB01 with overlay number
    // 102.
    for (int v = 0; v < kMineralVariants; ++v)
      entries.push_back({Mineral::Ore, v, fmt::format("TIB{:02}", v + 1), kFirstOreOverlay + v});
    for (int v = 0; v < kMineralVariants; ++v)
      entries.push_back({Mineral::Gems, v, fmt::format("GEM{:02}", v + 1), kFirstGemOverlay + v});
    return entries;
  }();
  return kMinerals;
}

// The position of a name in this list is its overlay number, so gaps must be filled and nothing
// may be inserted in front.
const std::vector<std::string>& demoOverlayTypes() {
  static const std::vector<std::string> kTypes = [] {
    std::vector<std::string> names;
    for (const WallEntry& wall : demoWalls()) names.push_back(wall.name);
    int last = 0;
    for (const MineralEntry& mineral : demoMinerals()) last = std::max(last, mineral.overlayId);
    // The highest number is 105, so the list grows to 106 names, with empty strings after the
    // walls. Mineral numbers must stay clear of the wall slots, or the next loop would overwrite
    // them.
    names.resize(static_cast<size_t>(last) + 1);
    for (const MineralEntry& mineral : demoMinerals())
      names[static_cast<size_t>(mineral.overlayId)] = mineral.name;
    for (size_t id = 0; id < names.size(); ++id) {
      // Unused slots get a unique name from their number, such as OVLSLOT002, so that no entry is
      // blank.
      if (names[id].empty()) names[id] = fmt::format("OVLSLOT{:03}", id);
    }
    return names;
  }();
  return kTypes;
}

const std::vector<TerrainObjectEntry>& demoTerrainObjects() {
  static const std::vector<TerrainObjectEntry> kObjects = [] {
    struct Kind {
      TerrainObjectKind kind;
      const char* prefix;
    };
    constexpr Kind kKinds[] = {{TerrainObjectKind::BroadTree, "TREE"},
                               {TerrainObjectKind::TallPine, "PINE"},
                               {TerrainObjectKind::Bush, "BUSH"},
                               {TerrainObjectKind::Boulder, "ROCK"}};
    std::vector<TerrainObjectEntry> entries;
    for (const Kind& kind : kKinds) {
      // Three variants of each kind, named from 01: TREE01 to TREE03, then PINE01 and so on.
      for (int v = 0; v < 3; ++v)
        entries.push_back({kind.kind, v, fmt::format("{}{:02}", kind.prefix, v + 1)});
    }
    return entries;
  }();
  return kObjects;
}

const std::vector<EffectEntry>& demoEffects() {
  // The last value tells animations from projectiles; the art.ini writer gives timing keys to
  // animations only.
  static const std::vector<EffectEntry> kEffects = {
      {EffectKind::LargeExplosion, "EXPLOLRG", true}, {EffectKind::SmallExplosion, "EXPLOSML", true},
      {EffectKind::SmokePuff, "SMOKEPUF", true},      {EffectKind::MuzzleFlash, "MUZZFLSH", true},
      {EffectKind::CannonShell, "SHELL", false},      {EffectKind::Missile, "MISSILE", false},
  };
  return kEffects;
}

const EffectEntry& effectEntry(EffectKind kind) {
  return findEntry(
      demoEffects(), [&](const EffectEntry& e) { return e.kind == kind; }, "effect");
}

const std::vector<EngineAnimEntry>& engineAnimations() {
  static const std::vector<EngineAnimEntry> kAnims = {
      {InterfaceAnim::RepairWrench, "WRENCH"},     {InterfaceAnim::OreGather, "OREGATH"},
      {InterfaceAnim::BehindMarker, "BEHIND"},     {InterfaceAnim::BombCursor, "BOMBCURS"},
      {InterfaceAnim::PlacementBeacon, "PBEACON"},
  };
  return kAnims;
}

// Replaces the second letter with g after lowercasing, so GAWALL and NAWALL become ggwall.shp and
// ngwall.shp.
std::string genericArtFile(std::string_view artName) {
  std::string file = text::toLowerAscii(artName) + ".shp";
  if (file.size() > 1) file[1] = 'g';
  return file;
}

std::string shpFile(std::string_view artName) {
  return text::toLowerAscii(artName) + ".shp";
}

// Same base name as shpFile, but with the temperate theater's extension.
std::string temperateFile(std::string_view artName) {
  return text::toLowerAscii(artName) + ".tem";
}

// Any side other than Allied gets the Soviet files, here and in loadScreenPalette.
std::string loadScreenFile(Side side) {
  return side == Side::Allied ? "ls800a.shp" : "ls800s.shp";
}

std::string loadScreenPalette(Side side) {
  return side == Side::Allied ? "mplsa.pal" : "mplss.pal";
}

// The suffix functions from here on keep the letter case and add no extension: MTNK gives
// MTNKICON, which art.ini uses as its Cameo value.
std::string cameoName(std::string_view objectName) {
  return std::string(objectName) + "ICON";
}

std::string buildupName(std::string_view building) {
  return std::string(building) + "MK";
}

std::string bibName(std::string_view building) {
  return std::string(building) + "BB";
}

// art.ini uses this name twice, as the building's ActiveAnim value and as the title of the
// animation's section, so both follow a change made here.
std::string activeAnimName(std::string_view building) {
  return std::string(building) + "_A";
}

}  // namespace veldrun::demo
