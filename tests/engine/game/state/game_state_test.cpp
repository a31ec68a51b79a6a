// The whole state through one description: a capture restored into a fresh
// match of the same set-up gives the same hash and goes on in step; a bad
// record is refused by the field's name and leaves the state as it was; the
// hash sees every captured change, and the dump adds readable values only.
#include <gtest/gtest.h>

#include "engine/game/shroud/shroud_system.h"
#include "engine/game/world/health_trait.h"
#include "support/game/test_game.h"

namespace veldrun::game {
namespace {

// Takes the second object the player owns, not the first, so the set-up must give each player at
// least two. The list is read anew on each call, and a destroyed unit may change which one is
// returned.
Techno& firstUnitOf(Game& game, PlayerIndex player) {
  return *game.getOwnedObjects(game.players().getPlayerAt(player))[1];
}

// Changes a running match in ways every part of the state must carry.
void stirUp(Game& game) {
  // Runs some ticks first so that the changes land on a match already under way.
  for (int i = 0; i < 20; ++i) game.update();
  Techno& unit = firstUnitOf(game, 0);
  unit.position.moveByLeptons(300, -40);
  unit.health()->setHitPoints(17);
  game.players().getPlayerAt(1).setCredits(1234);
  // Selects the unit by its id, so a restored selection only makes sense if objects keep their
  // ids.
  game.players().getPlayerAt(0).selection = {unit.id()};
  game.destroyObject(firstUnitOf(game, 1), nullptr, false);
  // The tree is created after the start and a unit was just destroyed, so the set of objects no
  // longer matches a fresh match. A restore has to add and remove objects, not only overwrite
  // fields.
  GameObject& tree = game.createObject(ObjectType::Terrain, "TREE01");
  game.spawnObject(tree, {6, 9});
  // Moves the random sequence on by an extra draw.
  game.generateRandom();
  game.update();
}

TEST(GameState, ACaptureRestoredIntoAFreshMatchGoesOnInStep) {
  auto original = testing::makeTestGame();
  stirUp(**original);
  const StateJson captured = original->game->captureState();
  auto copy = testing::makeTestGame();
  // The two matches must differ before the restore, or their agreement afterwards would prove
  // nothing.
  ASSERT_NE(copy->game->getHash(), original->game->getHash());
  copy->game->restoreState(captured);
  // The full dumps are compared before the hashes, because a failure then shows the values and not
  // just two numbers.
  EXPECT_EQ(copy->game->debugGetState(), original->game->debugGetState());
  for (int tick = 0; tick < 30; ++tick) {
    // Compared before the update, so tick 0 tests the restore itself and later ticks test that
    // both matches evolve alike.
    ASSERT_EQ(copy->game->getHash(), original->game->getHash()) << "tick " << tick;
    original->game->update();
    copy->game->update();
  }
  // Restoring the same record twice gives the same hash.
  copy->game->restoreState(captured);
  // The copy has run on for 30 ticks, so this restore takes it back in time; the next one is
  // applied to a match already in that state.
  const uint32_t once = copy->game->getHash();
  copy->game->restoreState(captured);
  EXPECT_EQ(copy->game->getHash(), once);
}

TEST(GameState, ABadRecordIsRefusedByItsFieldAndChangesNothing) {
  auto test = testing::makeTestGame();
  Game& game = **test;
  stirUp(game);
  const StateJson good = game.captureState();
  const uint32_t hash = game.getHash();
  // A fault to put into a good record, and a part of the message that must name it.
  struct Case {
    const char* what;
    std::function<void(StateJson&)> spoil;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"version", [](StateJson& s) { s["version"] = 9; }, "Unsupported world state version: 9"},
      {"a missing field", [](StateJson& s) { s["players"]["players"][0].erase("credits"); },
       "players.players[0].credits: missing"},
      {"a wrong type", [](StateJson& s) { s["world"]["objects"][0]["tile"] = "here"; }, "expected [rx, ry]"},
      {"an enumeration out of range", [](StateJson& s) { s["world"]["objects"][1]["zone"] = 7; },
       "out of range"},
      {"negative credits", [](StateJson& s) { s["players"]["players"][0]["credits"] = -1; },
       "negative credits"},
      {"a duplicate alliance",
       [](StateJson& s) {
         // The same two players in opposite order. The order within a pair does not count, so the
         // second entry is a duplicate although its status differs.
         s["players"]["alliances"]["entries"] =
             StateJson::parse(R"([{"first":0,"second":1,"status":1},{"first":1,"second":0,"status":0}])");
       },
       "Duplicate alliance entry"},
      {"a shroud cell", [](StateJson& s) { s["shroud"]["players"][0]["shroud"]["cells"] = "Bw=="; },
       "Invalid map shroud tile value"},
      {"an object of an unknown type",
       [](StateJson& s) {
         s["world"]["objects"][0]["id"] = 4000;
         s["world"]["objects"][0]["type"] = "NOSUCHTHING";
       },
       "unknown type"},
  };
  for (const Case& c : cases) {
    // Each case spoils its own copy of the good record, while the match is shared by all of them.
    StateJson bad = good;
    c.spoil(bad);
    try {
      game.restoreState(bad);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const StateError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
    // Checked after each case, so a refused record that had already changed something is tied to
    // the case that did it.
    EXPECT_EQ(game.getHash(), hash) << c.what;
  }
}

TEST(GameState, TheHashSeesEveryChangeAndTheDumpAddsReadableValues) {
  auto test = testing::makeTestGame();
  Game& game = **test;
  std::vector<uint32_t> hashes{game.getHash()};
  // The changes add up in one match, each being compared with the state just before it. They cover
  // an object's position and health, credits, selection, shroud, the random sequence and a whole
  // tick.
  const std::vector<std::function<void()>> changes = {
      [&] { firstUnitOf(game, 0).position.moveByLeptons(1, 0); },
      [&] { firstUnitOf(game, 0).health()->setHitPoints(5); },
      [&] { game.players().getPlayerAt(0).setCredits(1); },
      [&] { game.players().getPlayerAt(0).selection.push_back(firstUnitOf(game, 0).id()); },
      [&] { game.findSystem<ShroudSystem>()->revealAll(1); },
      [&] { game.generateRandom(); },
      [&] { game.update(); },
  };
  for (const auto& change : changes) {
    change();
    hashes.push_back(game.getHash());
    // The number printed on failure counts from 1, as the first hash was taken before any change.
    EXPECT_NE(hashes[hashes.size() - 1], hashes[hashes.size() - 2]) << "change " << hashes.size() - 1;
  }
  const StateJson dump = game.debugGetState();
  const StateJson& unit = dump["world"]["objects"][1];
  EXPECT_TRUE(unit.contains("health"));
  EXPECT_TRUE(unit.contains("maxHealth"));
  EXPECT_TRUE(unit.contains("z"));
  // The same object in a plain capture lacks the field, so it is the dump that adds health.
  EXPECT_FALSE(game.captureState()["world"]["objects"][1].contains("health"));
  EXPECT_EQ(game.getHash(), hashes.back());  // dumping changes nothing
}

}  // namespace
}  // namespace veldrun::game
