// Leaving a match with binding alliances: objects to the best-scoring human
// ally, credits shared out (the remainder to the first ally), and nothing
// handed over when no ally can take it. And the silos' rate, which follows
// the lobby's speed setting only.
#include <gtest/gtest.h>

#include "engine/game/actions/action_processing.h"
#include "support/game/test_game.h"

namespace veldrun::game {
namespace {

constexpr const char* kBindingAlliances = "[MultiplayerDialogSettings]\nMustAlly=yes\nAllyChangeAllowed=no\n";

// Alice, Bob and Carol on one team against Dave.
testing::TestGameSetup teamOfThree() {
  testing::TestGameSetup setup;
  setup.options.humanPlayers = {
      {{0, 0, 0, 1}, "Alice"}, {{0, 1, 1, 1}, "Bob"}, {{2, 2, 2, 1}, "Carol"}, {{1, 3, 3, 2}, "Dave"}};
  setup.map.width = setup.map.height = 24;
  setup.map.starts = {{14, 14}, {24, 14}, {14, 24}, {30, 24}};
  setup.extraRules = kBindingAlliances;
  return setup;
}

TEST(PlayerExit, AResigningPlayersAssetsGoToItsAllies) {
  auto test = testing::makeTestGame(teamOfThree());
  Game& game = **test;
  Player& alice = game.players().getPlayerAt(0);
  Player& bob = game.players().getPlayerAt(1);
  Player& carol = game.players().getPlayerAt(2);
  ASSERT_TRUE(game.alliances().areAllied(0, 1));
  alice.setCredits(1001);
  bob.setCredits(0);
  carol.setCredits(0);
  carol.score = 50;  // the best score takes the objects
  const size_t aliceUnits = game.getOwnedObjects(alice, true).size();
  const size_t carolUnits = game.getOwnedObjects(carol, true).size();
  bool handed = false;
  EventSubscription resigned = game.events().on<PlayerResignedEvent>(
      [&](const PlayerResignedEvent& e) { handed = e.assetsRedistributed; });
  processAction(game, Action{ActionType::ResignGame, 0, EmptyPayload{}});
  EXPECT_TRUE(handed);
  EXPECT_EQ(bob.credits(), 501);  // floor(1001 / 2) and the remainder
  EXPECT_EQ(carol.credits(), 500);
  EXPECT_EQ(alice.credits(), 0);
  EXPECT_EQ(game.getOwnedObjects(carol, true).size(), carolUnits + aliceUnits);
  EXPECT_TRUE(game.getOwnedObjects(alice, true).empty());
}

TEST(PlayerExit, WithoutAnAllyToTakeThemNothingIsHandedOver) {
  testing::TestGameSetup setup;
  setup.extraRules = kBindingAlliances;
  auto test = testing::makeTestGame(setup);
  Game& game = **test;
  Player& alice = game.players().getPlayerAt(0);
  alice.setCredits(700);
  bool handed = true;
  EventSubscription resigned = game.events().on<PlayerResignedEvent>(
      [&](const PlayerResignedEvent& e) { handed = e.assetsRedistributed; });
  processAction(game, Action{ActionType::ResignGame, 0, EmptyPayload{}});
  EXPECT_FALSE(handed);
  EXPECT_EQ(alice.credits(), 700);
  EXPECT_TRUE(game.getOwnedObjects(alice, true).empty());  // destroyed, not handed over
  EXPECT_EQ(game.players().getPlayerAt(1).credits(), 10000);
}

TEST(PlayerExit, SilosConvertAtTheLobbysSpeed) {
  auto storedAfterOneTick = [](double speedSetting) {
    testing::TestGameSetup setup;
    setup.options.gameSpeed = speedSetting;
    setup.extraRules = "[General]\nSiloConversionRate=10\n[GAPOWR]\nSilos=yes\n[Riparius]\nValue=25\n";
    auto test = testing::makeTestGame(setup);
    Game& game = **test;
    Player& alice = game.players().getPlayerAt(0);
    Techno& silo = static_cast<Techno&>(game.createObject(ObjectType::Building, "GAPOWR"));
    game.changeObjectOwner(silo, alice);
    game.spawnObject(silo, {6, 16});
    alice.tiberiumStorage = 1000;
    alice.setCredits(0);
    game.update();
    return std::pair{alice.tiberiumStorage, alice.credits()};
  };
  // Speed setting 2 is the base rate (factor 1), 6 four times it.
  EXPECT_EQ(storedAfterOneTick(2), (std::pair{990.0, 250.0}));
  EXPECT_EQ(storedAfterOneTick(6), (std::pair{960.0, 1000.0}));
}

}  // namespace
}  // namespace veldrun::game
