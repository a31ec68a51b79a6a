// The life of objects: ids from the one counter, spawn and unspawn with
// their hooks and events, the per-tick step's rules for objects that come
// and go during it, destruction (rubble, temporal deaths, limbo), owner
// changes, and traits added while hooks run.
#include <gtest/gtest.h>

#include "common/error.h"
#include "engine/game/world/health_trait.h"
#include "support/game/test_game.h"

namespace veldrun::game {
namespace {

using testing::makeTestGame;
using testing::uninitialised;

// Writes what happens to its object into a shared log, and runs a test's
// action on the object's tick.
class Recorder final : public ObjectTrait,
                       public TickHook,
                       public SpawnHook,
                       public UnspawnHook,
                       public DestroyHook {
 public:
  // The log is held by reference and has to outlive the last hook that runs on this trait.
  Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  std::function<void(Game&)> onTickDo;

  std::string_view stateKey() const override { return "recorder"; }
  void visitState(StateVisitor& v) override { v.field("ticks", ticks_); }
  // Logs before running the action, so whatever the action causes appears after this object's own
  // tick line.
  void onTick(GameObject&, Game& game) override {
    ++ticks_;
    log_.push_back(name_ + " tick");
    if (onTickDo) onTickDo(game);
  }
  void onSpawn(GameObject&, Game&) override { log_.push_back(name_ + " spawn"); }
  void onUnspawn(GameObject&, Game&) override { log_.push_back(name_ + " unspawn"); }
  // The total flag goes into the text, which lets a test tell the two kinds of destruction apart.
  void onDestroy(GameObject&, Game&, const AttackerInfo*, bool total) override {
    log_.push_back(name_ + (total ? " destroy total" : " destroy"));
  }

 private:
  std::vector<std::string>& log_;
  std::string name_;
  int32_t ticks_ = 0;
};

// Attaches a recorder and returns it so that a test can set its action afterwards. The reference
// is taken before the move, because the pointer is empty after it; the recorder itself stays where
// it is on the heap.
Recorder& record(Game& game, GameObject& object, std::vector<std::string>& log, const std::string& name) {
  auto recorder = std::make_unique<Recorder>(log, name);
  Recorder& added = *recorder;
  game.addObjectTrait(object, std::move(recorder));
  return added;
}

TEST(ObjectLifecycle, IdsComeFromOneCounterAtCreation) {
  auto test = makeTestGame(uninitialised());
  Game& game = **test;
  // Reading the next id does not use it up: the tree created below receives this very value.
  const ObjectId first = game.nextObjectId();
  GameObject& tree = game.createObject(ObjectType::Terrain, "TREE01");
  GameObject& tank = game.createObject(ObjectType::Vehicle, "MTNK");
  EXPECT_EQ(tree.id(), first);
  EXPECT_EQ(tank.id(), first + 1);
  // Spawning later, in the other order, changes nothing.
  game.spawnObject(tank, {10, 10});
  game.spawnObject(tree, {11, 10});
  // Two objects were created, so the counter stands two further on; spawning took no ids.
  EXPECT_EQ(game.nextObjectId(), first + 2);
  EXPECT_THROW(game.createObject(ObjectType::Vehicle, "NOSUCHTANK"), Error);
  EXPECT_THROW(game.getObjectById(9999), Error);
}

TEST(ObjectLifecycle, SpawnAndUnspawnRunTheirHooksThenRaiseTheirEvents) {
  auto test = makeTestGame(uninitialised());
  Game& game = **test;
  std::vector<std::string> log;
  EventSubscription all = game.events().subscribeAll(
      [&](const GameEvent& e) { log.push_back("event " + std::string(gameEventTypeName(e.type))); });
  GameObject& tank = game.createObject(ObjectType::Vehicle, "MTNK");
  // Attached before the spawn, otherwise the spawn hook would have nothing to call.
  record(game, tank, log, "tank");
  game.spawnObject(tank, {10, 10});
  EXPECT_TRUE(tank.isSpawned);
  EXPECT_EQ(&game.getObjectById(tank.id()), &tank);
  const Tile& tile = *game.map().tiles.get({10, 10});
  EXPECT_EQ(game.map().tileOccupation.getObjectsOnTile(tile), std::vector<GameObject*>{&tank});
  std::vector<GameObject*> near;
  // The spatial index is kept apart from the tile occupation, so spawn and unspawn must update
  // both; each is checked on its own.
  game.map().technosByTile.query({9, 9}, {11, 11}, near);
  EXPECT_EQ(near, std::vector<GameObject*>{&tank});
  game.unspawnObject(tank);
  EXPECT_FALSE(tank.isSpawned);
  EXPECT_TRUE(game.map().tileOccupation.isEmpty(tile));
  // Emptied so that the hit from the first query cannot pass for a result of the second.
  near.clear();
  game.map().technosByTile.query({9, 9}, {11, 11}, near);
  EXPECT_TRUE(near.empty());
  // For both steps the object's own hooks run first, and the event follows.
  EXPECT_EQ(log, (std::vector<std::string>{"tank spawn", "event ObjectSpawn", "tank unspawn",
                                           "event ObjectUnspawn"}));
}

TEST(ObjectLifecycle, TheTickStepSkipsTheRemovedAndWaitsForTheNew) {
  auto test = makeTestGame(uninitialised());
  Game& game = **test;
  game.start();
  std::vector<std::string> log;
  GameObject& a = game.createObject(ObjectType::Terrain, "TREE01");
  GameObject& b = game.createObject(ObjectType::Terrain, "TREE01");
  GameObject& c = game.createObject(ObjectType::Terrain, "TREE01");
  // Kept as a plain value because the object is gone after the first tick, and its reference must
  // not be used then.
  const ObjectId bId = b.id();
  record(game, a, log, "a").onTickDo = [&](Game& g) {
    // Objects are held by id across ticks: b is gone after the first.
    if (GameObject* victim = g.findObject(bId)) g.destroyObject(*victim, nullptr, false);
    // Spawns the third object once; on the second tick it is already there.
    if (!c.isSpawned) g.spawnObject(c, {12, 12});
  };
  record(game, b, log, "b");
  record(game, c, log, "c");
  game.spawnObject(a, {10, 12});
  game.spawnObject(b, {11, 12});
  // Drops the spawn lines of the first two objects, leaving only what the tick step writes.
  log.clear();
  game.update();
  // The second object was due in this step but is destroyed by the first, so it never ticks. The
  // third spawns during the step and does not tick until the next one.
  EXPECT_EQ(log, (std::vector<std::string>{"a tick", "b destroy", "b unspawn", "c spawn"}));
  log.clear();
  game.update();
  // The lookup by id now finds nothing, so the action does nothing and the two remaining objects
  // simply tick.
  EXPECT_EQ(log, (std::vector<std::string>{"a tick", "c tick"}));
}

TEST(ObjectLifecycle, RubbleKeepsItsTilesUnlessTheDeathWasTemporal) {
  auto test = makeTestGame(uninitialised("[GAPOWR]\nLeaveRubble=yes\n"));
  Game& game = **test;
  Player& alice = game.players().getPlayerAt(0);
  // Both rounds use the same site and the same LeaveRubble rule, so the kind of death is the only
  // difference.
  for (DeathType death : {DeathType::Normal, DeathType::Temporal}) {
    auto& plant = static_cast<Building&>(game.createObject(ObjectType::Building, "GAPOWR"));
    game.changeObjectOwner(plant, alice);
    game.spawnObject(plant, {14, 14});
    const Tile& corner = *game.map().tiles.get({15, 15});  // 2 × 2 foundation
    ASSERT_EQ(game.map().tileOccupation.getObjectsOnTile(corner).size(), 1u);
    // Set before the destruction, which uses it to decide whether rubble stays.
    plant.deathType = death;
    game.destroyObject(plant, nullptr, false);
    // Ownership ends in both rounds, even where rubble remains on the map.
    EXPECT_FALSE(alice.ownsObject(plant.id()));
    EXPECT_EQ(game.map().tileOccupation.getObjectsOnTile(corner).size(),
              death == DeathType::Temporal ? 0u : 1u);
    EXPECT_EQ(plant.health()->hitPoints(), 0);
    if (death != DeathType::Temporal) {
      EXPECT_TRUE(plant.inWorld);
      // Rubble still occupies its tiles. Left there, it would make the next round's occupation
      // count 2 instead of 1.
      game.unspawnObject(plant);  // clear the site for the next round
    }
  }
}

TEST(ObjectLifecycle, LimboKeepsTheOwnerAndTheSelection) {
  auto test = makeTestGame(uninitialised());
  Game& game = **test;
  Player& alice = game.players().getPlayerAt(0);
  Techno& tank =
      game.createUnitForPlayer(game.rules().getTechnoByInternalId(4, rules::ObjectType::Vehicle), alice);
  game.spawnObject(tank, {10, 10});
  alice.selection = {tank.id()};
  // Limbo takes the tank out of the world and the selection but, unlike destruction, leaves it
  // with its owner.
  game.limboObject(tank, {});
  EXPECT_FALSE(tank.inWorld);
  EXPECT_TRUE(alice.ownsObject(tank.id()));
  EXPECT_TRUE(alice.selection.empty());
  // An object in limbo cannot be spawned; it has to come back through unlimboObject.
  EXPECT_THROW(game.spawnObject(tank, {10, 10}), Error);
  game.unlimboObject(tank, {12, 12});
  EXPECT_EQ(tank.tile(), (TileCoords{12, 12}));
  // The selection held before limbo is restored without the player doing anything.
  EXPECT_EQ(alice.selection, std::vector<ObjectId>{tank.id()});
  // The tank is back in the world by now, and leaving limbo twice is an error.
  EXPECT_THROW(game.unlimboObject(tank, {12, 12}), Error);
}

TEST(ObjectLifecycle, OwnerChangesMoveTheObjectAndScoreKills) {
  auto test = makeTestGame(uninitialised());
  Game& game = **test;
  Player& alice = game.players().getPlayerAt(0);
  Player& bob = game.players().getPlayerAt(1);
  std::vector<PlayerIndex> previousOwners;
  // By the time the change is made the object carries its new owner, so the event is where the
  // previous one can be read.
  EventSubscription changes = game.events().on<ObjectOwnerChangeEvent>(
      [&](const ObjectOwnerChangeEvent& e) { previousOwners.push_back(e.prevOwner); });
  Techno& tank =
      game.createUnitForPlayer(game.rules().getTechnoByInternalId(4, rules::ObjectType::Vehicle), alice);
  game.spawnObject(tank, {10, 10});
  alice.selection = {tank.id()};
  game.changeObjectOwner(tank, bob);
  EXPECT_EQ(tank.owner, bob.index());
  // A changed owner also clears the tank from the old owner's selection.
  EXPECT_TRUE(alice.selection.empty());
  EXPECT_EQ(previousOwners, std::vector<PlayerIndex>{alice.index()});
  // Names a player but no attacking object; the player alone is enough to credit the kill.
  const AttackerInfo attacker{alice.index(), kNoObject, ""};
  game.destroyObject(tank, &attacker, false);
  EXPECT_EQ(alice.unitsKilled[static_cast<size_t>(ObjectType::Vehicle)], 1);
  // The loss goes to Bob, who owns the tank when it is destroyed, not to Alice, for whom it was
  // created.
  EXPECT_EQ(bob.unitsLost[static_cast<size_t>(ObjectType::Vehicle)], 1);
  EXPECT_FALSE(bob.ownsObject(tank.id()));
}

TEST(ObjectLifecycle, ATraitAddedWhileHooksRunTicksFromTheNextTick) {
  auto test = makeTestGame(uninitialised());
  Game& game = **test;
  game.start();
  std::vector<std::string> log;
  GameObject& tree = game.createObject(ObjectType::Terrain, "TREE01");
  record(game, tree, log, "first").onTickDo = [&](Game& g) {
    // Adding to the trait list while its hooks are running is the point of this test. The size
    // limit stops the list from growing on every tick.
    if (tree.traits.all().size() < 3) record(g, tree, log, "added");
  };
  game.spawnObject(tree, {10, 12});
  log.clear();
  game.update();
  // The new trait is attached during this step but stays silent until the next.
  EXPECT_EQ(log, std::vector<std::string>{"first tick"});
  log.clear();
  game.update();
  EXPECT_EQ(log, (std::vector<std::string>{"first tick", "added tick"}));
}

TEST(ObjectLifecycle, TallBuildingsHideTheTilesBehindThem) {
  auto test = makeTestGame(uninitialised());
  Game& game = **test;
  // The art of GAPOWR says how high it stands; the map file's art could too.
  IniSection& art = const_cast<IniSection&>(game.art().getObject("GAPOWR", rules::ObjectType::Building).ini);
  // Height 4 is two above 2, which gives the two steps listed below.
  art.set("OccupyHeight", "4");
  // Offsets count from the building's tile: (14 + 2, 14 + 2) hides (16, 16), which the height
  // alone would leave open.
  art.set("AddOccupy1", "2,2");
  // Opens (13, 13) again, which the shift by 1 had hidden.
  art.set("RemoveOccupy1", "-1,-1");
  auto& plant = static_cast<Building&>(game.createObject(ObjectType::Building, "GAPOWR"));
  // The art values are in place before this, since spawning is what marks the hidden tiles.
  game.spawnObject(plant, {14, 14});
  auto occluded = [&](TileCoords at) {
    return game.map().tileOcclusion.isTileOccluded(*game.map().tiles.get(at));
  };
  // Steps 1 and 2 above height 2: the top and left edges shifted up by 1 and 2.
  for (TileCoords hidden : {TileCoords{14, 13}, TileCoords{13, 14}, TileCoords{12, 12}, TileCoords{13, 12},
                            TileCoords{12, 13}, TileCoords{16, 16}})
    EXPECT_TRUE(occluded(hidden)) << hidden.rx << "," << hidden.ry;
  // The building's own tile is not hidden by it; (13, 13) is open only because of the removal
  // above.
  for (TileCoords open : {TileCoords{13, 13}, TileCoords{14, 14}, TileCoords{17, 17}})
    EXPECT_FALSE(occluded(open)) << open.rx << "," << open.ry;
  game.unspawnObject(plant);
  // Unspawning must take back what the spawn marked, or tiles would stay hidden behind nothing.
  EXPECT_FALSE(occluded({14, 13}));
}

}  // namespace
}  // namespace veldrun::game
