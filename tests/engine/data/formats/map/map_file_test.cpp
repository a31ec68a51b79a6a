// Decoding map files built with the map writer.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "common/log.h"
#include "engine/data/formats/map/map_errors.h"
#include "engine/data/formats/map/map_file.h"
#include "engine/data/formats/map/map_writer.h"

namespace veldrun {
namespace {

// With height 3 this gives a table of 2 * 4 - 1 = 7 columns and 3 rows. The worked cell numbers in
// the tests below depend on both sizes.
constexpr int kWidth = 4;
constexpr int kHeight = 3;

// A small valid map; `edit` adds or changes sections before it is written.
std::string buildMap(const std::function<void(IniFile&)>& edit = {},
                     std::vector<MapTile> tiles = {{.rx = 4, .ry = 1, .z = 2, .tileNum = 7, .subTile = 1}}) {
  IniFile ini;
  ini.getOrCreateSection("Basic").set("Name", "Test");
  IniSection& map = ini.getOrCreateSection("Map");
  map.set("Size", "0,0," + std::to_string(kWidth) + "," + std::to_string(kHeight));
  map.set("LocalSize", "1,1,2,1");
  // Theater names are matched without regard to case; the tests expect TheaterType::Snow from
  // this.
  map.set("Theater", "snow");
  writeTilePack(ini, tiles);
  // Even an empty overlay list writes the pack sections, so an unedited map does not log a missing
  // overlay section.
  writeOverlayPacks(ini, {});
  // Runs last, so an edit can replace or remove anything written above. The check is needed
  // because calling an empty std::function throws.
  if (edit) edit(ini);
  return ini.toString();
}

// Turns a decoding failure into its message so that tests can compare the text. Exceptions of
// other types pass through and fail the test.
std::string mapError(const std::string& text) {
  try {
    MapFile map(text);
  } catch (const MapFileError& e) {
    return e.what();
  }
  return "no error";
}

TEST(MapFile, SizesTheaterAndTiles) {
  // A cell maps to dx = rx - ry + W - 1 and dy = rx + ry - W - 1. Tiles that fall outside the
  // table are dropped without an error.
  MapFile map(buildMap({}, {{.rx = 4, .ry = 1, .z = 2, .tileNum = 7, .subTile = 1},
                            {.rx = 1, .ry = 1, .tileNum = 99},     // dx = 3, dy = -3: outside
                            {.rx = 4, .ry = 0, .tileNum = 98},     // dx = 7 = 2W − 1: outside
                            {.rx = 3, .ry = 2, .tileNum = -5}}));  // negative becomes 0
  EXPECT_EQ(map.fullSize, (MapRect{0, 0, kWidth, kHeight}));
  EXPECT_EQ(map.localSize, (MapRect{1, 1, 2, 1}));
  EXPECT_EQ(map.theaterType, TheaterType::Snow);
  ASSERT_EQ(map.tiles.columns(), 2 * kWidth - 1);
  ASSERT_EQ(map.tiles.rows(), kHeight);
  // (4, 1): dx = 4 − 1 + 3 = 6, dy = 4 + 1 − 5 = 0 → row 0, column 6.
  EXPECT_EQ(map.tiles.at(6, 0), (MapTile{6, 0, 4, 1, 2, 7, 1}));
  // Cell (3, 2) has dx = 3 - 2 + 3 = 4 and dy = 3 + 2 - 5 = 0, so it lands here, with its -5 read
  // as 0.
  EXPECT_EQ(map.tiles.at(4, 0).tileNum, 0);
  // The dropped tiles 99 and 98 do not count towards the maximum.
  EXPECT_EQ(map.maxTileNum, 7);
  // Every other place has a default tile whose cell maps back to it.
  const MapTile& fallback = map.tiles.at(3, 2);
  // Column 3 is odd, so row 2 stands for dy = 2 * 2 + 1 = 5. Solving for the cell gives rx = (3 +
  // 5 + 2) / 2 = 5 and ry = 5.
  EXPECT_EQ(fallback, (MapTile{3, 5, 5, 5, 0, 0, 0}));
  EXPECT_EQ(fallback.rx - fallback.ry + kWidth - 1, fallback.dx);
  EXPECT_EQ(fallback.rx + fallback.ry - kWidth - 1, fallback.dy);
}

TEST(MapFile, RequiredSectionsAndLimits) {
  // The edit replaces the whole file, leaving a tile section but no [Map].
  EXPECT_EQ(mapError(buildMap([](IniFile& ini) { ini = IniFile("[IsoMapPack5]\n1=AAAA\n"); })),
            "[Map] section not found");
  IniFile withoutTiles(buildMap());
  withoutTiles.getSection("IsoMapPack5")->set("1", "");
  IniFile noTileSection;
  // Only [Map] is copied over. Its size and theater are valid, so the absent tile section is what
  // fails.
  noTileSection.getOrCreateSection("Map") = *withoutTiles.getSection("Map");
  EXPECT_EQ(mapError(noTileSection.toString()), "[IsoMapPack5] section not found");
  EXPECT_EQ(mapError(buildMap([](IniFile& ini) { ini.getSection("Map")->set("Theater", "MARS"); })),
            "Unsupported theater type \"MARS\"");
  // In turn: empty, zero width, width too large, negative height, a missing field and text that is
  // not numeric. Each gives the same message with the raw value quoted.
  for (const char* size : {"", "0,0,0,5", "0,0,513,5", "0,0,5,-1", "0,0,5", "a,b,c,d"}) {
    EXPECT_EQ(mapError(buildMap([&](IniFile& ini) { ini.getSection("Map")->set("Size", size); })),
              "Invalid map size \"" + std::string(size) + "\"");
  }
}

TEST(MapFile, OverlaysOf255AreEmptyAndZeroIsReal) {
  LogCapture log;
  // The last two numbers are the cell. (4, 1), (3, 2) and (2, 3) all lie on row 0, in columns 6, 4
  // and 2, which is why the first and third come back in this order.
  std::vector<MapOverlay> overlays = {{0, 3, 4, 1}, {255, 9, 3, 2}, {12, 1, 2, 3}};
  MapFile map(buildMap([&](IniFile& ini) { writeOverlayPacks(ini, overlays); }));
  // The scan goes row by row, columns from right to left.
  EXPECT_EQ(map.overlays, (std::vector<MapOverlay>{{0, 3, 4, 1}, {12, 1, 2, 3}}));
  // The 255 entry is left out of the maximum as well.
  EXPECT_EQ(map.maxOverlayId, 12);
  EXPECT_EQ(log.records().size(), 0u);

  // Sections are copied one by one to leave out OverlayPack, and the result is assigned back
  // through the reference so that buildMap() writes the reduced file.
  MapFile without(buildMap([](IniFile& ini) {
    IniFile copy;
    for (const IniSection* s : ini.getOrderedSections()) {
      if (s->name() != "OverlayPack") copy.getOrCreateSection(s->name()) = *s;
    }
    ini = copy;
  }));
  EXPECT_TRUE(without.overlays.empty());
  // A map without overlays is still usable: the gap is logged and decoding goes on.
  EXPECT_TRUE(log.contains("[MapFile] [Overlay] section not found. Skipping."));
}

TEST(MapFile, WaypointsAndStartingLocations) {
  MapFile map(buildMap([](IniFile& ini) {
    IniSection& w = ini.getOrCreateSection("Waypoints");
    // A cell number is ry * 1000 + rx: 52037 is rx 37, ry 52, and 3004 is rx 4, ry 3.
    w.set("1", "52037");
    w.set("0", "10020");
    w.set("98", "3004");
    w.set("x", "1");
    w.set("5", "oops");
    ini.getSection("Basic")->set("HomeCell", "98");
    ini.getSection("Basic")->set("AltHomeCell", "-1");
  }));
  // The entries with key "x" and value "oops" are skipped, which leaves 1, 0 and 98.
  ASSERT_EQ(map.waypoints.size(), 3u);
  // Waypoints keep their file order, so number 1 comes first here.
  EXPECT_EQ(map.waypoints[0], (MapWaypoint{1, 37, 52}));
  // Starting locations are ordered by waypoint number instead, 0 before 1, and waypoint 98 is not
  // among them.
  EXPECT_EQ(map.startingLocations, (std::vector<MapPoint>{{20, 10}, {37, 52}}));
  EXPECT_EQ(map.startingLocationsByWaypoint.at(98), (MapPoint{4, 3}));
  EXPECT_EQ(map.getHomeLocation(), (MapPoint{4, 3}));
  // The argument selects AltHomeCell, whose -1 names no waypoint.
  EXPECT_EQ(map.getHomeLocation(true), std::nullopt);
  EXPECT_EQ(map.getWaypointLocation(1), (MapPoint{37, 52}));
  EXPECT_EQ(map.getWaypointLocation(2), std::nullopt);
}

TEST(MapFile, ObjectListsReadTheirFieldsByPosition) {
  LogCapture log;
  MapFile map(buildMap([](IniFile& ini) {
    ini.getOrCreateSection("Structures")
        .set("0", "Americans,GAPOWR,256,10,11,64,None,1,0,1,0,0,None,None,None,0,0");
    ini.getSection("Structures")->set("1", "Americans,GAPOWR,256,10,11");  // too short: silently skipped
    // Field 6 (counting from 0) also looks like a mission, but the mission is read from field 11,
    // so "Area" is expected and not "Guard". The group is field 12.
    ini.getOrCreateSection("Units").set("0", "Russians,HTNK,200,5,6,96,Guard,01000001,2,-1,1,Area,3,1");
    ini.getSection("Units")->set("1", "Russians,HTNK,200");
    // Infantry has the sub-cell in field 5, where a vehicle has its direction; the direction moves
    // to field 7. A tag of "none" in any case means no tag.
    ini.getOrCreateSection("Infantry").set("0", "Neutral,E1,100,7,8,2,Guard,64,none,1,0,1,Sleep,4,0");
    ini.getOrCreateSection("Aircraft").set("0", "Americans,ORCA,256,1,2,0,Guard,t1,0,1,Hunt,5,1");
    // Terrain has its cell in the key, 52037 for (37, 52), so an entry with a key that is no
    // number is dropped. Smudges carry the cell in their value.
    ini.getOrCreateSection("Terrain").set("52037", "TREE01");
    ini.getSection("Terrain")->set("bad", "TREE02");
    ini.getOrCreateSection("Smudge").set("0", "CR1,9,8,0");
    ini.getSection("Smudge")->set("1", "CR1");
  }));
  ASSERT_EQ(map.structures.size(), 1u);
  EXPECT_EQ(map.structures[0].name, "GAPOWR");
  EXPECT_EQ(map.structures[0].tag, std::nullopt);
  EXPECT_TRUE(map.structures[0].poweredOn);
  // All 17 fields stay available as raw text, including those without a member of their own.
  EXPECT_EQ(map.structures[0].rawValues.size(), 17u);
  ASSERT_EQ(map.vehicles.size(), 1u);
  const MapTechno& tank = map.vehicles[0];
  EXPECT_EQ(tank.owner, "Russians");
  EXPECT_EQ((std::array{tank.health, tank.rx, tank.ry, tank.direction, tank.veterancy, tank.group}),
            (std::array{200, 5, 6, 96, 2, 3}));
  EXPECT_EQ(tank.tag, "01000001");
  EXPECT_TRUE(tank.onBridge);
  EXPECT_EQ(tank.mission, "Area");
  EXPECT_TRUE(tank.autocreate);
  // Unlike a short structure line, a short vehicle line is logged.
  EXPECT_TRUE(log.contains("[MapFile] Invalid Vehicle entry: \"Russians,HTNK,200\""));
  ASSERT_EQ(map.infantries.size(), 1u);
  EXPECT_EQ(map.infantries[0].subCell, 2);
  EXPECT_EQ(map.infantries[0].direction, 64);
  EXPECT_EQ(map.infantries[0].tag, std::nullopt);
  EXPECT_EQ(map.infantries[0].mission, "Sleep");
  ASSERT_EQ(map.aircrafts.size(), 1u);
  EXPECT_EQ(map.aircrafts[0].tag, "t1");
  EXPECT_TRUE(map.aircrafts[0].onBridge);  // fourth-last field
  EXPECT_EQ(map.aircrafts[0].mission, "Hunt");
  EXPECT_EQ(map.aircrafts[0].group, 5);
  EXPECT_TRUE(map.aircrafts[0].autocreate);
  EXPECT_EQ(map.terrains, (std::vector<MapNamedObject>{{MapObjectType::Terrain, "TREE01", 37, 52}}));
  EXPECT_EQ(map.smudges, (std::vector<MapNamedObject>{{MapObjectType::Smudge, "CR1", 9, 8}}));
  EXPECT_TRUE(log.contains("[MapFile] Invalid Smudge entry: \"CR1\""));
}

TEST(MapFile, CellTagsFollowTheIniFormat) {
  // Format 4 splits the cell number by 1000, giving (37, 52). Format 3 splits it by 128: 406 * 128
  // = 51968, and 52037 - 51968 = 69, giving (69, 406).
  for (auto [format, expected] : {std::pair{"4", MapPoint{37, 52}}, std::pair{"3", MapPoint{69, 406}}}) {
    MapFile map(buildMap([&](IniFile& ini) {
      ini.getSection("Basic")->set("NewINIFormat", format);
      ini.getOrCreateSection("CellTags").set("52037", "01000001");
    }));
    ASSERT_EQ(map.cellTags.size(), 1u);
    EXPECT_EQ(map.cellTags[0].coords, expected) << format;
    EXPECT_EQ(map.cellTags[0].tagId, "01000001");
    EXPECT_EQ(map.newIniFormat(), std::stoi(format));
  }
}

TEST(MapFile, LightingHousesAndCampaignFlags) {
  MapFile mp(buildMap([](IniFile& ini) {
    ini.getSection("Basic")->set("EndOfGame", "no");
    ini.getSection("Basic")->set("OneTimeOnly", "no");
    ini.getOrCreateSection("Lighting").set("Level", "0.5");
    ini.getSection("Lighting")->set("IonRed", "0.25");
  }));
  EXPECT_FALSE(mp.isCampaign);
  EXPECT_EQ(mp.lighting, (MapLighting{0.5, 1, 1, 1, 1, 0, false}));
  // Ion lighting has its own keys and defaults: Level=0.5 does not reach it, and its level stays
  // 0.032.
  EXPECT_EQ(mp.ionLighting, (MapLighting{0.032, 1, 0.25, 1, 1, 0, true}));

  MapFile campaign(buildMap([](IniFile& ini) {
    IniSection& houses = ini.getOrCreateSection("Houses");
    // Houses are sorted by their number, not by file order, so GoodGuy gets index 1. Text after
    // the comma is not part of the name.
    houses.set("1", "GoodGuy,extra");
    houses.set("0", "BadGuy");
    IniSection& good = ini.getOrCreateSection("goodguy");
    good.set("PlayerControl", "yes");
    good.set("Credits", "5000");
    good.set("IQ", "lots");
    good.set("Allies", "GoodGuy,None");
    ini.getOrCreateSection("SpecialFlags").set("FixedAlliance", "yes");
  }));
  // This map sets neither EndOfGame nor OneTimeOnly; the one above sets both to "no" and is no
  // campaign.
  EXPECT_TRUE(campaign.isCampaign);
  ASSERT_EQ(campaign.houses.size(), 2u);
  EXPECT_EQ(campaign.houses[0].name, "BadGuy");
  const MapHouse* good = campaign.getHouse("GOODGUY");
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->index, 1);
  // The house lookup ignores case, and sectionName keeps the spelling of the section that was
  // found.
  EXPECT_EQ(good->sectionName, "goodguy");
  EXPECT_TRUE(good->playerControl);
  EXPECT_EQ(good->credits, 5000);
  // A value that is no number leaves the field unset instead of giving 0.
  EXPECT_EQ(good->iq, std::nullopt);
  // "None" is filtered out of the allies, while the house's own name stays.
  EXPECT_EQ(good->allies, std::vector<std::string>{"GoodGuy"});
  // Read from [SpecialFlags], which applies to the map, not from the house's section.
  EXPECT_TRUE(good->fixedAlliance);
}

TEST(MapFile, FromStructuredDataWithArtOverrides) {
  IniFile packs(buildMap());
  nlohmann::json data = nlohmann::json::object();
  for (const IniSection* section : packs.getOrderedSections()) {
    nlohmann::json entries = nlohmann::json::object();
    // std::get throws if an entry holds something other than a string; buildMap() sets plain
    // strings only.
    for (const auto& [key, value] : section->entries()) entries[key] = std::get<std::string>(value);
    data[section->name()] = entries;
  }
  // ART nests one level deeper than other sections: each of its keys is itself a section of
  // overrides.
  data["ART"] = {{"GAPOWR", {{"Image", "NAPOWR"}}}};
  MapFile map = MapFile::fromJson(data);
  EXPECT_EQ(map.theaterType, TheaterType::Snow);
  ASSERT_TRUE(map.artOverrides.has_value());
  EXPECT_EQ(map.artOverrides->getSection("GAPOWR")->getString("Image"), "NAPOWR");
  // The overrides live only in artOverrides and do not show up as a section of the map.
  EXPECT_EQ(map.getSection("ART"), nullptr);
}

}  // namespace
}  // namespace veldrun
