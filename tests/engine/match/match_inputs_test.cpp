// The inputs of a headless match: a scenario placed at the start, and timed
// actions whose names resolve against the match at their tick; bad input is
// refused with a message naming the entry.
#include <gtest/gtest.h>

#include "common/log.h"
#include "engine/match/scenario.h"
#include "engine/match/timed_actions.h"
#include "support/match/test_match.h"

namespace veldrun::match {
namespace {

using nlohmann::json;

// Applies scenarios and timed actions to a real test match and looks at what they leave in the
// game or the queue. A malformed scenario or action list throws at once, with a message about the
// entry. An action that is well formed but finds no match for its names is logged and dropped at
// its tick, and the rest go on.
TEST(MatchInputs, AScenarioSetsCreditsAndPlacesObjects) {
  auto test = testing::makeTestMatch(testing::twoPlayerOptions());
  game::Game& game = *test->game;
  // The two E1 share tile (12, 17) on purpose, to show that infantry placed together get separate
  // sub-cells.
  applyScenario(game, json::parse(R"({"credits": [123, null],
      "objects": [{"owner": 1, "type": "MTNK", "tile": [12, 16]},
                  {"owner": 1, "type": "E1", "tile": [12, 17]}, {"owner": 1, "type": "E1", "tile": [12, 17]},
                  {"owner": 0, "type": "GAPOWR", "tile": [4, 14]}]})"));
  EXPECT_EQ(game.players().getPlayerAt(0).credits(), 123);
  const auto& onTile = game.map().tileOccupation.getObjectsOnTile(*game.map().tiles.get({12, 17}));
  // Stops the test unless both soldiers are there, since the lines below index the list and cast
  // its entries to Techno without a check.
  ASSERT_EQ(onTile.size(), 2u);
  EXPECT_EQ(onTile[0]->position.subCell(), 2);
  EXPECT_EQ(onTile[1]->position.subCell(), 4);
  EXPECT_EQ(static_cast<const game::Techno*>(onTile[0])->owner, 1);
  // Each text breaks one rule and is otherwise valid JSON, so the exception comes from
  // applyScenario and not from the parser.
  const std::vector<std::pair<std::string, std::string>> bad = {
      {R"({"objects": [{"owner": 0, "type": "NOPE", "tile": [12, 16]}]})", "\"NOPE\" is no building"},
      {R"({"objects": [{"owner": 0, "type": "MTNK", "tile": [900, 16]}]})", "is not on the map"},
      {R"({"objects": [{"owner": 9, "type": "MTNK", "tile": [12, 16]}]})", "names no player"},
      {R"({"objects": [{"type": "MTNK"}]})", "needs \"owner\""},
      {R"({"credits": [-5]})", "at least 0"},
      {R"([1, 2])", "JSON object"},
  };
  for (const auto& [text, message] : bad) {
    try {
      applyScenario(game, json::parse(text));
      ADD_FAILURE() << text;
    } catch (const ScenarioError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

TEST(MatchInputs, TimedActionsResolveAtTheirTick) {
  auto test = testing::makeTestMatch(testing::twoPlayerOptions());
  game::Game& game = *test->game;
  // The entry for tick 2 stands first although it is due last, so the order in the file must not
  // decide when an action is queued.
  TimedActions actions = TimedActions::fromJson(json::parse(R"([
      {"tick": 2, "player": 0, "action": "SelectUnits", "types": ["MTNK"]},
      {"tick": 0, "player": 0, "action": "SelectUnits", "types": ["HARV"]},
      {"tick": 1, "player": 0, "action": "OrderUnits", "order": "Teleport"},
      {"tick": 1, "player": 1, "action": "SellObject", "target": {"type": "GAWEAP"}}])"));
  // Nothing empties this queue during the test, so its size is the running total of actions that
  // resolved.
  game::ActionQueue queue;
  LogCapture log;
  actions.queueDue(0, game, queue);
  ASSERT_EQ(queue.size(), 1u);
  actions.queueDue(1, game, queue);
  EXPECT_EQ(queue.size(), 1u);  // both of tick 1 were left out
  EXPECT_TRUE(log.contains("unknown order \"Teleport\""));
  EXPECT_TRUE(log.contains("no object of type GAWEAP"));
  // Actions that cannot be resolved never reach the queue, yet they still count as rejected in the
  // match's diagnostics.
  EXPECT_EQ(game.diagnostics().actionsRejected, 2u);
  actions.queueDue(2, game, queue);
  ASSERT_EQ(queue.size(), 2u);
  // "types" became the player's tank, by id.
  const game::Techno* tank = nullptr;
  for (const game::Techno* techno : game.getOwnedObjects(game.players().getPlayerAt(0)))
    if (techno->name() == "MTNK") tank = techno;
  ASSERT_NE(tank, nullptr);
  // The payload is the id alone in four bytes, lowest byte first: id 300 would be 44, 1, 0, 0. The
  // two zeros hold only while ids stay below 65,536.
  const std::vector<uint8_t> expected{static_cast<uint8_t>(tank->id()), static_cast<uint8_t>(tank->id() >> 8), 0, 0};
  EXPECT_EQ(queue.getLast()->action.payload, expected);

  // These are refused while the list is read, before any match is involved. A raw type must fit
  // one byte, so 300 fails, and "abc" fails because two hex digits make a byte.
  const std::vector<std::pair<std::string, std::string>> bad = {
      {R"([{"player": 0, "action": "NoAction"}])", "needs a \"tick\""},
      {R"([{"tick": 1, "action": "NoAction"}])", "needs a \"player\""},
      {R"([{"tick": 1, "player": 0}])", "needs an \"action\" name"},
      {R"([{"tick": 1, "player": 0, "type": 300, "hex": ""}])", "from 0 to 255"},
      {R"([{"tick": 1, "player": 0, "type": 3, "hex": "abc"}])", "\"hex\" digits"},
      {R"({"tick": 1})", "JSON list"},
  };
  for (const auto& [text, message] : bad) {
    try {
      TimedActions::fromJson(json::parse(text));
      ADD_FAILURE() << text;
    } catch (const ActionsFileError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace veldrun::match
