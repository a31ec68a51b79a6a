// Matches set up the way the command line sets them up (lobby resolution,
// mode rules, the map's objects and starting units) on the minimal rules
// and a small test map.
#pragma once

#include "engine/match/match_setup.h"
#include "support/game/test_game.h"

namespace veldrun::testing {

struct TestMatch {
  MinimalMatch content;
  TableTileFacts facts;
  std::unique_ptr<MapFile> map;
  std::unique_ptr<game::Game> game;
};

inline std::unique_ptr<TestMatch> makeTestMatch(const game::LobbyOptions& options,
                                                const TestMapLayout& layout = {}, std::string gameId = "5") {
  auto test = std::make_unique<TestMatch>();
  test->map = std::make_unique<MapFile>(buildTestMap(layout));
  match::MatchRequest request;
  request.gameId = std::move(gameId);
  request.options = options;
  request.map = test->map.get();
  request.tileFacts = &test->facts;
  test->game = match::createMatch(test->content.content, *test->content.source, request);
  test->game->start();
  return test;
}

}  // namespace veldrun::testing
