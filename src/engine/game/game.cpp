/*
 * Builds a match from its setup, advances it tick by tick, and hashes, captures or restores its
 * state. One list of systems, in registration order, drives both the steps of a tick and the state
 * record. The world is filled by init() before start(), and update() does nothing until the match
 * has started. A single visitState() serves the hash, the dump, the capture and the restore, so
 * these cover the same fields.
 */
#include "engine/game/game.h"

#include "common/error.h"
#include "common/log.h"
#include "engine/game/game_speed.h"
#include "engine/game/game_systems.h"
#include "engine/game/players/player_setup.h"
#include "engine/game/state/sync_hash.h"
#include "engine/game/world/map_objects.h"
#include "engine/game/world/starting_units.h"

namespace veldrun::game {

// The generator is seeded from the member gameId_ because setup.gameId has been moved from by
// then; gameId_ must therefore stay declared before prng_.
Game::Game(GameSetup setup)
    : gameId_(std::move(setup.gameId)),
      options_(std::move(setup.options)),
      gameModeType_(setup.gameModeType),
      campaign_(setup.campaign),
      rules_(std::move(setup.rules)),
      art_(std::move(setup.art)),
      mapFile_(setup.map),
      prng_(Prng::factory(gameId_, setup.timestamp)) {
  // Has to come before the map is built, which dereferences all of these except art.
  if (!rules_ || !art_ || !mapFile_ || !setup.tileFacts)
    throw Error("A game needs rules, art, a map and its tiles");
  map_ = std::make_unique<GameMap>(*mapFile_, *setup.tileFacts, rules_->general.cliffBackImpassability);
  alliances_.fixed = mapFile_->specialFlags.fixedAlliance;
  makePlayers(*this);
  registerGameSystems(*this);
}

Game::~Game() = default;

bool Game::areFriendly(PlayerIndex a, PlayerIndex b) const {
  return a == b || alliances_.areAllied(a, b);
}

// An observer on either side shares intel with everyone; an index with no player falls through to
// the alliance check.
bool Game::haveSharedIntel(PlayerIndex a, PlayerIndex b) const {
  const Player* pa = players_.find(a);
  const Player* pb = players_.find(b);
  if ((pa && pa->isObserver) || (pb && pb->isObserver)) return true;
  return areFriendly(a, b);
}

void Game::addSystem(std::unique_ptr<GameSystem> system) {
  // The raw pointer is taken before the move below leaves the unique_ptr empty.
  systemOrder_.push_back(system.get());
  systems_.push_back(std::move(system));
  systemHooks_.invalidate();
}

void Game::init() {
  if (status_ != GameStatus::NotStarted) throw Error("The world is made before the match starts");
  placeMapObjects(*this);
  if (!campaign_) placeStartingUnits(*this);
  // Neutral players and observers get no starting credits, and a negative option is raised to 0.
  for (const auto& player : players_.all()) {
    if (!player->isNeutral && !player->isObserver) player->setCredits(std::max(0.0, options_.credits));
  }
  objects_.releaseDisposed();
}

void Game::start() {
  status_ = GameStatus::Started;
  currentTick_ = 0;
  currentTime_ = 0;
}

void Game::end() {
  // Only the first call counts, so endTick_ keeps its value. Ending from inside update() at tick
  // 42 records 42, as the counter moves after the last step.
  if (status_ == GameStatus::Ended) return;
  status_ = GameStatus::Ended;
  endTick_ = currentTick_;
  log::info("Game", "The match ended at tick {}", currentTick_);
}

void Game::runStep(TickStep step) {
  for (GameSystem* system : systemOrder_) {
    if (system->tickStep() == step) system->tick(*this);
  }
}

void Game::update() {
  // Only an unstarted match is skipped; an ended one keeps ticking.
  if (status_ == GameStatus::NotStarted) return;
  runStep(TickStep::Bots);
  runStep(TickStep::EndCheck);
  runStep(TickStep::Objects);
  runStep(TickStep::Extensions);
  runStep(TickStep::PlayerUpkeep);
  runStep(TickStep::GameTraits);
  // Callbacks may queue more; those run at the end of the next tick.
  std::vector<std::function<void()>> callbacks;
  // Swapping first keeps the vector being looped over unchanged when a callback calls afterTick().
  callbacks.swap(afterTick_);
  for (const std::function<void()>& callback : callbacks) callback();
  runStep(TickStep::Scripting);
  objects_.releaseDisposed();
  ++currentTick_;
  currentTime_ += kTickMilliseconds;
}

// The visitor decides whether fields are read or written. The version goes first, so a restore can
// refuse an unsupported record before touching other state.
void Game::visitState(StateVisitor& v) {
  int32_t version = kStateVersion;
  v.field("version", version);
  if (v.restoring() && version != kStateVersion)
    v.fail("Unsupported world state version: " + std::to_string(version));
  v.prng("prng", prng_);
  v.field("tick", currentTick_);
  v.field("currentTime", currentTime_);
  v.enumField("status", status_, GameStatus::Ended);
  v.optionalField("endTick", endTick_);
  v.field("nextObjectId", nextObjectId_);
  for (GameSystem* system : systemOrder_) v.record(system->stateKey(), [&] { system->visitState(v, *this); });
}

uint32_t Game::getHash() {
  HashVisitor hash;
  visitState(hash);
  return hash.value();
}

StateJson Game::debugGetState() {
  StateWriter writer(true);
  visitState(writer);
  return writer.take();
}

StateJson Game::captureState() {
  StateWriter writer;
  visitState(writer);
  return writer.take();
}

void Game::restoreState(const StateJson& state) {
  // Reading overwrites the live state field by field, so a failure halfway needs this copy to go
  // back to before the error is passed on.
  const StateJson before = captureState();
  try {
    StateReader reader(state);
    visitState(reader);
  } catch (...) {
    StateReader rollback(before);
    visitState(rollback);
    throw;
  }
}

}  // namespace veldrun::game
