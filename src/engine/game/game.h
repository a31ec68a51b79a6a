// The whole simulated match: the map, the players, every object, the rules,
// the event bus, the random generator and the clock. It advances in fixed
// ticks of 1000/15 ms of game time; the turn manager feeds each tick's
// actions and calls update() once. Everything here is deterministic: the
// same map, rules, options, seed and actions give the same getHash() on
// every machine at every tick.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/formats/map/map_file.h"
#include "engine/game/game_diagnostics.h"
#include "engine/game/game_system.h"
#include "engine/game/players/alliances.h"
#include "engine/game/players/lobby_options.h"
#include "engine/game/players/player_list.h"
#include "engine/game/random/prng.h"
#include "engine/game/state/state_json.h"
#include "engine/game/world/event_bus.h"
#include "engine/game/world/game_map.h"
#include "engine/game/world/object_store.h"
#include "engine/rules/art/art.h"
#include "engine/rules/rules.h"

namespace veldrun::game {

enum class GameStatus { NotStarted = 0, Started = 1, Ended = 2 };

// Texts the debug command sets, shown by the interface only: not simulation state.
struct DebugLabels {
  std::string text;
  std::map<ObjectId, std::string> objects;
};

// What a match is built from.
struct GameSetup {
  std::string gameId = "0";
  double timestamp = 0;
  // Random choices already resolved, values clamped.
  LobbyOptions options;
  std::unique_ptr<rules::Rules> rules;
  std::unique_ptr<rules::Art> art;
  rules::GameModeType gameModeType = rules::GameModeType::Battle;
  // A campaign mission plays the map's houses; a skirmish the lobby's players.
  bool campaign = false;
  const MapFile* map = nullptr;  // must outlive the game
  TileFactsSource* tileFacts = nullptr;
};

class Game : private ObjectPositionListener {
 public:
  static constexpr int kStateVersion = 1;

  // Builds the map and the players (the lobby's slots, then the neutral
  // player) and registers the systems; init() then fills the world.
  explicit Game(GameSetup setup);
  ~Game() override;
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  rules::Rules& rules() { return *rules_; }
  const rules::Rules& rules() const { return *rules_; }
  rules::Art& art() { return *art_; }
  const MapFile& mapFile() const { return *mapFile_; }
  GameMap& map() { return *map_; }
  const GameMap& map() const { return *map_; }
  ObjectStore& objects() { return objects_; }
  const ObjectStore& objects() const { return objects_; }
  EventBus& events() { return events_; }
  PlayerList& players() { return players_; }
  const PlayerList& players() const { return players_; }
  AllianceTable& alliances() { return alliances_; }
  const AllianceTable& alliances() const { return alliances_; }
  const LobbyOptions& options() const { return options_; }
  const std::string& gameId() const { return gameId_; }
  rules::GameModeType gameModeType() const { return gameModeType_; }
  bool isCampaign() const { return campaign_; }
  GameDiagnostics& diagnostics() { return diagnostics_; }
  DebugLabels debugLabels;

  // Same owner, or allied owners.
  bool areFriendly(PlayerIndex a, PlayerIndex b) const;
  bool haveSharedIntel(PlayerIndex a, PlayerIndex b) const;

  int32_t currentTick() const { return currentTick_; }
  // Milliseconds of game time.
  double currentTime() const { return currentTime_; }
  GameStatus status() const { return status_; }
  std::optional<int32_t> endTick() const { return endTick_; }

  // Lifecycle: init fills the world from the map (objects, starting units);
  // start starts the clock; update runs one tick; end ends the match once.
  void init();
  void start();
  void update();
  void end();

  // Registration (game_systems.cpp); the order is the tick and hash order.
  void addSystem(std::unique_ptr<GameSystem> system);
  template <class S>
  S* findSystem() const {
    for (const auto& system : systems_) {
      if (S* found = dynamic_cast<S*>(system.get())) return found;
    }
    return nullptr;
  }
  template <class H>
  HookRange<H> systemsWith() const {
    return systemHooks_.with<H>(systemOrder_);
  }

  // Randomness: only ever from here.
  double generateRandom() { return prng_.generateRandom(); }
  int64_t generateRandomInt(int64_t min, int64_t max) { return prng_.generateRandomInt(min, max); }

  // Objects (game_objects.cpp).
  ObjectId nextObjectId() const { return nextObjectId_; }
  // A new object of that kind and rules name, with the next id; not yet on
  // the map. Throws Error for a name the rules do not have.
  GameObject& createObject(ObjectType type, std::string_view name);
  // Infantry, vehicles and aircraft only ("Attempted to create an invalid unit type ...").
  Techno& createUnitForPlayer(const rules::TechnoRules& rules, Player& player);
  void spawnObject(GameObject& object, TileCoords tile);
  void unspawnObject(GameObject& object);
  void limboObject(Techno& techno, LimboData limbo);
  void unlimboObject(Techno& techno, TileCoords tile, bool skipSelection = false);
  void destroyObject(GameObject& object, const AttackerInfo* attacker, bool total, bool incidental = false);
  void changeObjectOwner(Techno& techno, Player& player);
  void addObjectTrait(GameObject& object, std::unique_ptr<ObjectTrait> trait);
  // Throws Error "Object with id N doesn't exist".
  GameObject& getObjectById(ObjectId id) const;
  // Any object not yet disposed, or null.
  GameObject* findObject(ObjectId id) const { return objects_.find(id); }
  // The player's objects, by kind in first-use order (limbo ones left out unless asked).
  std::vector<Techno*> getOwnedObjects(const Player& player, bool includeLimbo = false) const;
  // Runs once at the end of the current tick.
  void afterTick(std::function<void()> callback) { afterTick_.push_back(std::move(callback)); }

  // The sync hash of the whole state.
  uint32_t getHash();
  // The state as readable data, derived values included (the state dump).
  StateJson debugGetState();
  // The versioned plain record of the whole state, and its restore: restore
  // validates as it goes and, on any failure, puts the state back as it was
  // before throwing StateError.
  StateJson captureState();
  void restoreState(const StateJson& state);
  void visitState(StateVisitor& v);

 private:
  friend class WorldSystem;
  void runStep(TickStep step);
  void onObjectMoved(GameObject& object, TileCoords previousTile, bool tileChanged) override;
  void placeOnMap(GameObject& object);
  void takeOffMap(GameObject& object);
  // Clears isSpawned, runs the unspawn hooks and raises ObjectUnspawn.
  void announceUnspawn(GameObject& object);

  std::string gameId_;
  LobbyOptions options_;
  rules::GameModeType gameModeType_;
  bool campaign_;
  std::unique_ptr<rules::Rules> rules_;
  std::unique_ptr<rules::Art> art_;
  const MapFile* mapFile_;
  std::unique_ptr<GameMap> map_;
  Prng prng_;
  EventBus events_;
  ObjectStore objects_;
  PlayerList players_;
  AllianceTable alliances_;
  GameDiagnostics diagnostics_;

  std::vector<std::unique_ptr<GameSystem>> systems_;
  std::vector<GameSystem*> systemOrder_;
  HookTable<GameSystem> systemHooks_;

  ObjectId nextObjectId_ = 1;
  int32_t currentTick_ = 0;
  double currentTime_ = 0;
  GameStatus status_ = GameStatus::NotStarted;
  std::optional<int32_t> endTick_;
  std::vector<std::function<void()>> afterTick_;
};

}  // namespace veldrun::game
