/*
 * Turns map designs into the INI text of map files, the list that names them and the string labels
 * of their titles. For a map, the terrain plan is built once, and its tiles, overlays and terrain
 * objects feed both the preview and the packed sections, so the picture agrees with the ground.
 * The small add functions each write sections that need only the design, the start cells or fixed
 * values. The list and the labels walk the same designs, which ties each Description to a title.
 */
#include "demo/maps/map_files.h"

#include <fmt/format.h>

#include "demo/archives/archive_layout.h"
#include "demo/catalog/ini_builder.h"
#include "engine/data/formats/map/map_writer.h"

namespace veldrun::demo {

namespace {

std::string rect(const MapRect& r) {
  return fmt::format("{},{},{},{}", r.x, r.y, r.width, r.height);
}

// The player limit is the number of starts in the design, and the modes become one value such as
// "standard,duel,megawealth,meatgrind". The other entries, apart from the title, are the same for
// all maps.
void addBasic(IniFile& map, const MapDesign& design) {
  addSection(map, "Basic",
             {{"Name", design.title},
              {"Author", "Veldrun demo generator"},
              {"Percent", "0"},
              {"GameMode", joined(design.gameModes)},
              {"HomeCell", "98"},
              {"AltHomeCell", "99"},
              {"InitTime", "10000"},
              {"Official", "yes"},
              {"EndOfGame", "no"},
              {"FreeRadar", "no"},
              {"MaxPlayer", std::to_string(design.starts.size())},
              {"MinPlayer", "2"},
              {"SkipScore", "no"},
              {"OneTimeOnly", "no"},
              {"SkipMapSelect", "no"},
              {"TrainCrate", "no"},
              {"TruckCrate", "no"},
              {"CarryOverCap", "-1"},
              {"NewINIFormat", "4"},
              {"MultiplayerOnly", "1"},
              {"TiberiumGrowthEnabled", "yes"},
              {"VeinGrowthEnabled", "no"},
              {"IceGrowthEnabled", "no"},
              {"TiberiumDeathToVisceroid", "no"},
              {"IgnoreGlobalAITriggers", "no"},
              {"RequiredAddOn", "0"}});
}

void addHeader(IniFile& map, const MapDesign& design, const std::vector<MapPoint>& starts) {
  IniEntries header = {{"NumberStartingPoints", std::to_string(starts.size())},
                       {"Width", std::to_string(design.width)},
                       {"Height", std::to_string(design.height)}};
  // Writes eight waypoints whatever the map has; unused ones are "0,0", as Waypoint3 to Waypoint8
  // are on a map with two starts. NumberStartingPoints tells how many count, so a design should
  // have no more than eight starts.
  for (size_t n = 0; n < 8; ++n) {
    const MapPoint at = n < starts.size() ? starts[n] : MapPoint{0, 0};
    header.emplace_back(fmt::format("Waypoint{}", n + 1), fmt::format("{},{}", at.rx, at.ry));
  }
  addSection(map, "Header", header);
}

// The houses a multiplayer map keeps for what no player owns.
void addHouses(IniFile& map) {
  addSection(map, "Houses", {{"0", "Neutral House"}, {"1", "Special House"}});
  // These names must equal the values listed in [Houses] above, since each one is also the name of
  // the house's own section. Each house lists itself as its only ally.
  for (auto [house, country] : {std::pair{"Neutral House", "Neutral"}, {"Special House", "Special"}}) {
    addSection(map, house,
               {{"IQ", "0"},
                {"Edge", "North"},
                {"Color", "LightGrey"},
                {"Allies", house},
                {"Country", country},
                {"Credits", "0"},
                {"NodeCount", "0"},
                {"TechLevel", "1"},
                {"PercentBuilt", "100"},
                {"PlayerControl", "no"}});
  }
}

// Writes [SpecialFlags] as well as [Lighting]. Nothing here depends on the design, so a change
// affects every map.
void addLighting(IniFile& map) {
  addSection(map, "Lighting",
             {{"Level", "0.032"},
              {"Ambient", "1.000000"},
              {"Red", "1.000000"},
              {"Green", "1.000000"},
              {"Blue", "1.000000"},
              {"Ground", "0.000000"},
              {"IonLevel", "0.032"},
              {"IonAmbient", "0.750000"},
              {"IonRed", "0.800000"},
              {"IonGreen", "0.800000"},
              {"IonBlue", "1.300000"},
              {"IonGround", "0.000000"}});
  addSection(map, "SpecialFlags",
             {{"TiberiumGrows", "yes"},
              {"TiberiumSpreads", "yes"},
              {"TiberiumExplosive", "no"},
              {"DestroyableBridges", "yes"},
              {"MCVDeploy", "no"},
              {"InitialVeteran", "no"},
              {"FixedAlliance", "no"},
              {"HarvesterImmune", "no"},
              {"FogOfWar", "no"},
              {"Visceroids", "no"},
              {"Meteorites", "no"},
              {"IonStorms", "no"}});
}

}  // namespace

std::string demoMapText(const MapDesign& design, const PreviewArt& art) {
  const TerrainPlan plan = buildTerrain(design);
  const MapGrid& grid = plan.grid();
  // Kept in a variable because both the preview and the tile pack need the same list.
  const std::vector<MapTile> tiles = plan.tiles(*art.tiles);
  // Gives the same cells that buildTerrain reserved, because both convert the design's fractions
  // with a grid of the same size.
  const std::vector<MapPoint> starts = startCells(design);
  IniFile map;
  addBasic(map, design);
  // For Ridgeway, 56 by 48, Size is "0,0,56,48" and LocalSize "2,4,52,42".
  addSection(map, "Map",
             {{"Size", rect({0, 0, design.width, design.height})},
              {"LocalSize", rect(grid.localSize())},
              {"Theater", "TEMPERATE"}});
  addHeader(map, design, starts);
  writePreviewPack(map, renderMapPreview(grid, tiles, plan.overlays(), plan.terrainObjects(), art));
  IniSection& waypoints = map.getOrCreateSection("Waypoints");
  // Counts from 0 and writes cell numbers, unlike [Header], which counts from 1 and writes
  // coordinates. Ridgeway's first start (46,79) is 0=79046 here and Waypoint1=46,79 there.
  for (size_t n = 0; n < starts.size(); ++n)
    waypoints.set(std::to_string(n), std::to_string(MapGrid::cellNumber(starts[n])));
  IniSection& terrain = map.getOrCreateSection("Terrain");
  // The cell number is the key and the object's name the value. Numbers stay distinct only while
  // rx is below 1000: (1001,2) and (1,3) would both be 3001.
  for (const auto& [cell, type] : plan.terrainObjects())
    terrain.set(std::to_string(MapGrid::cellNumber(cell)), type);
  addHouses(map);
  addLighting(map);
  writeTilePack(map, tiles);
  writeOverlayPacks(map, plan.overlays());
  return map.toString();
}

ContentFiles mapFile(const MapDesign& design, const PreviewArt& art) {
  return {textFile(std::string(kMultiMix), design.fileName, demoMapText(design, art))};
}

ContentFiles mapListFiles() {
  IniFile list;
  IniSection& maps = list.getOrCreateSection("MultiMaps");
  // The list counts from 1, and its values name the sections written below, so both loops must use
  // the same section names.
  for (size_t n = 0; n < demoMapDesigns().size(); ++n)
    maps.set(std::to_string(n + 1), demoMapDesigns()[n].section);
  for (const MapDesign& design : demoMapDesigns()) {
    IniEntries keys = {{"Description", design.label},
                       {"MaxPlayers", std::to_string(design.starts.size())},
                       {"GameMode", joined(design.gameModes)}};
    // Of the present designs only Highland Circle sets this flag and gets a File entry.
    if (design.listNamesFile) keys.emplace_back("File", design.fileName);
    addSection(list, design.section, keys);
  }
  return {textFile(std::string(kMultiMix), "missions.pkt", list.toString())};
}

// Pairs the label that missions.pkt gives as Description with the title that the map's [Basic]
// section gives as Name.
StringLabels mapLabels() {
  StringLabels labels;
  for (const MapDesign& design : demoMapDesigns()) labels.emplace_back(design.label, design.title);
  return labels;
}

}  // namespace veldrun::demo
