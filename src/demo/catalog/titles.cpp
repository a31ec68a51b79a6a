/*
 * Builds one table that pairs rules names with English titles, and looks names up in it. The table
 * starts with fixed rows for sides and countries, then walks the catalog's lists and picks each
 * title from the entry's role, kind, mineral or side. It is built on the first call and kept until
 * the program ends, so lookups can return references into it.
 */
#include "demo/catalog/titles.h"

#include <stdexcept>

#include "demo/catalog/demo_catalog.h"

namespace veldrun::demo {

namespace {

std::string buildingTitle(BuildingRole role, Side side) {
  const bool allied = side == Side::Allied;
  switch (role) {
    case BuildingRole::ConstructionYard:
      return allied ? "Allied Construction Yard" : "Soviet Construction Yard";
    case BuildingRole::PowerPlant:
      return allied ? "Power Plant" : "Reactor";
    case BuildingRole::Refinery:
      return "Ore Refinery";
    case BuildingRole::Barracks:
      return "Barracks";
    case BuildingRole::WarFactory:
      return "War Factory";
    case BuildingRole::DefenseTower:
      return allied ? "Missile Post" : "Laser Tower";
  }
  // Reached only by a role without a case above, so a new role has an empty title until it gets
  // one.
  return "";
}

// A role other than Engineer takes the basic soldier's title of its side, so a new infantry role
// needs a branch here.
std::string infantryTitle(InfantryRole role, Side side) {
  if (role == InfantryRole::Engineer) return "Engineer";
  return side == Side::Allied ? "Rifleman" : "Conscript";
}

std::string vehicleTitle(VehicleRole role) {
  switch (role) {
    case VehicleRole::LightTank:
      return "Light Tank";
    case VehicleRole::HeavyTank:
      return "Heavy Tank";
    case VehicleRole::Harvester:
      return "Ore Harvester";
    case VehicleRole::Mcv:
      return "Mobile Construction Vehicle";
  }
  return "";
}

std::string terrainTitle(TerrainObjectKind kind) {
  switch (kind) {
    case TerrainObjectKind::BroadTree:
      return "Tree";
    case TerrainObjectKind::TallPine:
      return "Pine";
    case TerrainObjectKind::Bush:
      return "Bush";
    case TerrainObjectKind::Boulder:
      return "Rock";
  }
  return "";
}

}  // namespace

std::string nameLabel(std::string_view rulesName) {
  return "Name:" + std::string(rulesName);
}

const std::vector<std::pair<std::string, std::string>>& demoTitles() {
  static const std::vector<std::pair<std::string, std::string>> kTitles = [] {
    std::vector<std::pair<std::string, std::string>> titles = {
        {"Allied", "Allies"},   {"Soviet", "Soviets"},  {"Civilian", "Civilians"},
        {"Westria", "Westria"}, {"Nordhal", "Nordhal"}, {"Vostara", "Vostara"},
        {"Karzhan", "Karzhan"}, {"Neutral", "Neutral"}, {"Special", "Special"},
    };
    for (const BuildingEntry& b : demoBuildings()) titles.emplace_back(b.name, buildingTitle(b.role, b.side));
    for (const WallEntry& w : demoWalls())
      titles.emplace_back(w.name, w.side == Side::Allied ? "Concrete Wall" : "Fortress Wall");
    for (const InfantryEntry& i : demoInfantry()) titles.emplace_back(i.name, infantryTitle(i.role, i.side));
    for (const VehicleEntry& v : demoVehicles()) titles.emplace_back(v.name, vehicleTitle(v.role));
    for (const TerrainObjectEntry& t : demoTerrainObjects())
      titles.emplace_back(t.name, terrainTitle(t.kind));
    for (const MineralEntry& m : demoMinerals())
      titles.emplace_back(m.name, m.mineral == Mineral::Ore ? "Ore" : "Gems");
    return titles;
  }();
  return kTitles;
}

const std::string& titleOf(std::string_view rulesName) {
  // Scans from the front, so the first row wins if a name occurs twice. Binding by reference
  // matters: the returned title must live in the table, not in a loop copy.
  for (const auto& [name, title] : demoTitles()) {
    if (name == rulesName) return title;
  }
  // The roster's effects are not added to the table, so asking for the title of one ends here too.
  throw std::logic_error("No demo title for " + std::string(rulesName));
}

}  // namespace veldrun::demo
