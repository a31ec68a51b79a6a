/*
 * Keeps the shrouds in player order, with a null entry for a neutral player so that a player index
 * still selects the right one. Spawning, changing tile and changing owner lead to revealFrom,
 * which queues a reveal with the owner and its allies, and tick applies what was queued.
 */
#include "engine/game/shroud/shroud_system.h"

#include <cmath>

#include "engine/game/game.h"

namespace veldrun::game {

ShroudSystem::ShroudSystem(Game& game) {
  for (const auto& player : game.players().all()) {
    if (player->isNeutral) {
      shrouds_.push_back(nullptr);
      continue;
    }
    shrouds_.push_back(std::make_unique<MapShroud>(game.map().tiles));
    if (player->isObserver) shrouds_.back()->revealAll();
  }
}

MapShroud* ShroudSystem::shroudOf(PlayerIndex player) const {
  // An index outside the list gives null, just as a neutral player does, so callers have one case
  // to test.
  if (player < 0 || static_cast<size_t>(player) >= shrouds_.size()) return nullptr;
  return shrouds_[static_cast<size_t>(player)].get();
}

void ShroudSystem::revealAll(PlayerIndex player) {
  if (MapShroud* shroud = shroudOf(player)) shroud->revealAll();
}

void ShroudSystem::revealFrom(const GameObject& object, Game& game) {
  if (!object.isTechno() || !object.isSpawned) return;
  const auto& techno = static_cast<const Techno&>(object);
  if (techno.owner == kNoPlayer || techno.sight() <= 0) return;
  if (techno.isBuilding() && static_cast<const Building&>(techno).isWall()) return;
  const double level = techno.position.tileRecord().z + techno.tileElevation();
  // The cell position needs a whole level, while the height test keeps the fraction: from 2.5,
  // ground at level 6 is still visible, but from 2 it would be hidden.
  const int cellLevel = static_cast<int>(std::floor(level));
  std::vector<PlayerIndex> viewers{techno.owner};
  for (PlayerIndex ally : game.alliances().getAllies(techno.owner)) viewers.push_back(ally);
  for (PlayerIndex viewer : viewers) {
    MapShroud* shroud = shroudOf(viewer);
    if (!shroud) continue;
    shroud->revealAround(shroud->toShroudCoords(techno.tile(), cellLevel), techno.sight(), level);
  }
}

void ShroudSystem::tick(Game&) {
  for (const auto& shroud : shrouds_) {
    if (shroud) shroud->update();
  }
}

void ShroudSystem::visitState(StateVisitor& v, Game&) {
  const size_t count = v.beginList("players", shrouds_.size());
  // The shrouds already exist when state is restored, so the saved list must match them in number
  // and in which entries are null.
  if (count != shrouds_.size()) v.fail("one shroud per player");
  for (auto& shroud : shrouds_) {
    v.beginItem();
    if (v.present("shroud", shroud != nullptr)) {
      if (!shroud) v.fail("the neutral player has no shroud");
      v.record("shroud", [&] { shroud->visitState(v); });
    } else if (shroud) {
      v.fail("a player's shroud is missing");
    }
    v.endItem();
  }
  v.endList();
}

}  // namespace veldrun::game
