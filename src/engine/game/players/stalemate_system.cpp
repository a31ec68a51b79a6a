/*
 * Counts down ticks without activity and starts over whenever something happens. The signs of
 * activity come from placement and production events, from the destroy and owner-change hooks, and
 * from credits compared on each tick. They all end in activity(), which also lifts a stalemate
 * already declared.
 */
#include "engine/game/players/stalemate_system.h"

#include "engine/game/game.h"

namespace veldrun::game {

namespace {

bool ownsFactory(const Game& game, const Player& player) {
  for (const Techno* techno : game.getOwnedObjects(player)) {
    if (techno->isBuilding() && techno->technoRules().factory != rules::FactoryType::None) return true;
  }
  return false;
}

bool isWall(const GameObject& object) {
  return object.isBuilding() && static_cast<const Building&>(object).isWall();
}

}  // namespace

// Needs the full player list, since samples are found by player index. Starting credits are the
// first samples, so they don't count as income.
StalemateSystem::StalemateSystem(Game& game) {
  for (const auto& player : game.players().all()) credits_.push_back(player->credits());
  placed_ = game.events().on<BuildingPlaceEvent>([this](const BuildingPlaceEvent& e) {
    if (e.target && !isWall(*e.target)) activity();
  });
  produced_ =
      game.events().on<FactoryProduceUnitEvent>([this](const FactoryProduceUnitEvent&) { activity(); });
}

void StalemateSystem::activity() {
  stale_ = false;
  countdown_ = kCountdownTicks;
}

void StalemateSystem::sampleCredits(Game& game) {
  for (Player* player : game.players().getCombatants()) {
    double& last = credits_[static_cast<size_t>(player->index())];
    if (player->credits() > last && ownsFactory(game, *player)) activity();
    // Follows spending too: after a fall from 1000 to 400, a rise to 450 counts as income.
    last = player->credits();
  }
}

void StalemateSystem::tick(Game& game) {
  sampleCredits(game);
  if (countdown_ > 0) --countdown_;
  // The first zero raises the warning and starts a second countdown. At the second zero stale_ is
  // already set, so the countdown stays at 0 and hasRunOut becomes true.
  if (countdown_ == 0 && !stale_) {
    stale_ = true;
    countdown_ = kCountdownTicks;
    game.events().raise(StalemateDetectEvent());
  }
}

void StalemateSystem::onDestroy(GameObject& object, Game& game, const AttackerInfo* attacker, bool) {
  if (!object.isBuilding() || isWall(object)) return;
  const auto& building = static_cast<const Building&>(object);
  const Player* owner = game.players().find(building.owner);
  if (!owner || owner->isNeutral || building.technoRules().insignificant) return;
  // defeat() sets the flag before removing assets, so once stale, the buildings lost that way
  // don't lift the stalemate.
  if (stale_ && owner->defeated) return;
  if (attacker && game.areFriendly(attacker->player, building.owner)) return;
  activity();
}

void StalemateSystem::onOwnerChange(GameObject& object, PlayerIndex previousOwner, Game& game) {
  if (!object.isBuilding()) return;
  const Player* previous = game.players().find(previousOwner);
  const PlayerIndex now = static_cast<const Building&>(object).owner;
  // Transfers between allies don't count.
  if (previous && !previous->isNeutral && !game.alliances().areAllied(previousOwner, now)) activity();
}

void StalemateSystem::visitState(StateVisitor& v, Game&) {
  v.field("countdown", countdown_);
  v.field("stale", stale_);
  std::vector<std::pair<size_t, double>> samples;
  for (size_t i = 0; i < credits_.size(); ++i) samples.push_back({i, credits_[i]});
  v.list("creditSamples", samples,
         [&](std::pair<size_t, double>& sample) { v.field("credits", sample.second); });
  if (v.restoring()) {
    if (samples.size() != credits_.size()) v.fail("one credit sample per player");
    if (countdown_ < 0 || countdown_ > kCountdownTicks) v.fail("countdown out of range");
    for (size_t i = 0; i < samples.size(); ++i) credits_[i] = samples[i].second;
  }
}

}  // namespace veldrun::game
