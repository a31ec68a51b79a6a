// Small matches for the simulation tests: a flat map written with the map
// writer (waypoints as start positions, sections edited by the test), tile
// images from a table instead of a theater, the shared minimal rules, and a
// Game built and filled from them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/data/formats/map/map_grid_layout.h"
#include "engine/data/formats/map/map_writer.h"
#include "engine/game/game.h"
#include "support/rules/minimal_content.h"

namespace veldrun::testing {

// Tile images by tile number: clear ground unless the table says otherwise;
// numbers marked missing are not in the "theater".
class TableTileFacts final : public game::TileFactsSource {
 public:
  std::map<int, game::TileImageFacts> images;
  std::set<int> missing;

  std::optional<game::TileImageFacts> lookup(int tileNum, int) override {
    if (missing.contains(tileNum)) return std::nullopt;
    auto it = images.find(tileNum);
    return it == images.end() ? game::TileImageFacts{} : it->second;
  }
};

struct TestMapLayout {
  int width = 16;
  int height = 16;
  // Waypoints 0, 1, ...: the start positions.
  std::vector<MapPoint> starts{{10, 10}, {20, 14}};
  // Cells whose tile number or height differ from 0.
  std::vector<MapTile> tiles;
  std::vector<MapOverlay> overlays;
  std::function<void(IniFile&)> edit;
};

inline std::string buildTestMap(const TestMapLayout& layout) {
  IniFile ini;
  ini.getOrCreateSection("Basic").set("Name", "Test map");
  IniSection& map = ini.getOrCreateSection("Map");
  map.set("Size", "0,0," + std::to_string(layout.width) + "," + std::to_string(layout.height));
  map.set("LocalSize", "0,0," + std::to_string(layout.width) + "," + std::to_string(layout.height));
  map.set("Theater", "temperate");
  std::vector<MapTile> tiles;
  for (int y = 0; y < layout.height; ++y) {
    for (int x = 0; x < map_grid::columnsFor(layout.width); ++x)
      tiles.push_back(map_grid::placeTile(x, y, layout.width));
  }
  for (const MapTile& changed : layout.tiles) {
    for (MapTile& tile : tiles) {
      if (tile.rx == changed.rx && tile.ry == changed.ry) {
        tile.tileNum = changed.tileNum;
        tile.z = changed.z;
      }
    }
  }
  writeTilePack(ini, tiles);
  writeOverlayPacks(ini, layout.overlays);
  IniSection& waypoints = ini.getOrCreateSection("Waypoints");
  for (size_t i = 0; i < layout.starts.size(); ++i)
    waypoints.set(std::to_string(i), std::to_string(layout.starts[i].ry * 1000 + layout.starts[i].rx));
  if (layout.edit) layout.edit(ini);
  return ini.toString();
}

// Two human players by default: Americans (0) against Russians (2), starts 0 and 1.
inline game::LobbyOptions twoPlayerOptions() {
  game::LobbyOptions options;
  options.unitCount = 3;
  options.humanPlayers = {{{0, 0, 0, -1}, "Alice"}, {{1, 1, 1, -1}, "Bob"}};
  return options;
}

struct TestGameSetup {
  game::LobbyOptions options = twoPlayerOptions();
  TestMapLayout map;
  bool initialise = true;  // and start
  std::function<void(TableTileFacts&)> images;
  std::string extraRules;  // merged like a map's own rules
};

// Built, not yet initialised (an empty world), with optional extra rules.
inline TestGameSetup uninitialised(std::string extraRules = {}) {
  TestGameSetup setup;
  setup.initialise = false;
  setup.extraRules = std::move(extraRules);
  return setup;
}

struct TestGame {
  std::unique_ptr<MinimalMatch> content;
  TableTileFacts facts;
  std::unique_ptr<MapFile> map;
  std::unique_ptr<game::Game> game;

  game::Game& operator*() { return *game; }
  game::Game* operator->() { return game.get(); }
};

// A game on the minimal rules.
inline std::unique_ptr<TestGame> makeTestGame(const TestGameSetup& wanted = {}) {
  auto test = std::make_unique<TestGame>();
  test->content = std::make_unique<MinimalMatch>(wanted.extraRules);
  if (wanted.images) wanted.images(test->facts);
  test->map = std::make_unique<MapFile>(buildTestMap(wanted.map));
  game::GameSetup setup;
  setup.gameId = "7";
  setup.options = wanted.options;
  setup.rules = std::move(test->content->match.rules);
  setup.art = std::move(test->content->match.art);
  setup.map = test->map.get();
  setup.tileFacts = &test->facts;
  test->game = std::make_unique<game::Game>(std::move(setup));
  if (wanted.initialise) {
    test->game->init();
    test->game->start();
  }
  return test;
}

}  // namespace veldrun::testing
