/*
 * Takes a player out of play by resignation, drop, switch to observer or defeat. Resigning and
 * dropping first try to hand the assets to allies, and removeAssets then deals with what the
 * player still owns; observing and defeat go straight to removal. Each path sets its flags before
 * raising its event, so listeners see the player's new status.
 */
#include "engine/game/players/player_exit.h"

#include <cmath>

#include "engine/game/game.h"
#include "engine/game/players/diplomacy.h"
#include "engine/game/shroud/shroud_system.h"

namespace veldrun::game {

namespace {

// The isBuilding test must come first, as the cast is valid for buildings alone.
bool isWallBuilding(const Techno& techno) {
  return techno.isBuilding() && static_cast<const Building&>(techno).isWall();
}

// Riding in a transport: in limbo with a transport named.
bool isPassenger(const Techno& techno) {
  return techno.limbo && techno.limbo->transport != kNoObject;
}

// Without a neutral player the object stays with its owner.
void giveToNeutral(Game& game, Techno& techno) {
  if (Player* neutral = game.players().getCivilian()) game.changeObjectOwner(techno, *neutral);
}

// The player sees everything and has radar from now on.
void watchEverything(Game& game, Player& player) {
  if (ShroudSystem* shroud = game.findSystem<ShroudSystem>()) shroud->revealAll(player.index());
  if (!player.radarEnabled) {
    player.radarEnabled = true;
    RadarOnOffEvent event;
    event.target = player.index();
    event.radarEnabled = true;
    game.events().raise(event);
  }
}

}  // namespace

// Works in two passes. The first gives returnable buildings that need an engineer to neutral,
// destroys the rest and leaves walls alone. The second asks for the owned objects again, with the
// other flag, and gives walls and passengers to neutral.
void removeAssets(Game& game, Player& player) {
  for (Techno* techno : game.getOwnedObjects(player, false)) {
    // The list was fetched before the loop began changing objects, so one in it may since have
    // been destroyed or given a new owner.
    if (techno->isDestroyed || techno->owner != player.index()) continue;
    const rules::TechnoRules& rules = techno->technoRules();
    if (techno->isBuilding() && rules.returnable && rules.needsEngineer) {
      giveToNeutral(game, *techno);
    } else if (!isWallBuilding(*techno)) {
      game.destroyObject(*techno, nullptr, true);
    }
  }
  for (Techno* techno : game.getOwnedObjects(player, true)) {
    if (techno->isDestroyed || techno->owner != player.index()) continue;
    if (isPassenger(*techno) || isWallBuilding(*techno)) {
      giveToNeutral(game, *techno);
    } else {
      game.destroyObject(*techno, nullptr, true);
    }
  }
}

bool handOverAssets(Game& game, Player& player) {
  if (player.isObserver || !mustAlly(game) || allyChangeAllowed(game)) return false;
  std::vector<Player*> allies;
  for (PlayerIndex index : game.alliances().getAllies(player.index())) {
    Player* ally = game.players().find(index);
    if (ally && !ally->isAi && !ally->defeated && !ally->isObserver) allies.push_back(ally);
  }
  if (allies.empty()) return false;
  Player* best = allies.front();
  for (Player* ally : allies) {
    // The strict comparison leaves a tie with the ally listed first.
    if (ally->score > best->score) best = ally;
  }
  for (Techno* techno : game.getOwnedObjects(player, true)) game.changeObjectOwner(*techno, *best);
  const double credits = player.credits();
  // Whole shares, with the remainder going to the first ally, who need not be the best-scoring
  // one. For 1000 credits and three allies the share is 333 and the first gets 334, so the total
  // is kept.
  const double share = std::floor(credits / static_cast<double>(allies.size()));
  for (Player* ally : allies) ally->setCredits(ally->credits() + share);
  allies.front()->setCredits(allies.front()->credits() +
                             (credits - share * static_cast<double>(allies.size())));
  player.setCredits(0);
  return true;
}

void resign(Game& game, Player& player) {
  const bool handed = handOverAssets(game, player);
  removeAssets(game, player);
  // An observer or defeated player loses its assets but gets no flag and no event. For the others
  // defeated stays unset here, unlike in observe.
  if (!player.isCombatant()) return;
  player.resigned = true;
  PlayerResignedEvent event;
  event.target = player.index();
  event.assetsRedistributed = handed;
  game.events().raise(event);
}

void drop(Game& game, Player& player) {
  // Tested before anything is touched, whereas resign removes assets first.
  if (player.defeated) return;
  const bool handed = handOverAssets(game, player);
  removeAssets(game, player);
  player.dropped = true;
  PlayerDroppedEvent event;
  event.target = player.index();
  event.assetsRedistributed = handed;
  game.events().raise(event);
}

void observe(Game& game, Player& player) {
  removeAssets(game, player);
  // Must come before the flags below, since defeated and isObserver each make isCombatant false.
  if (!player.isCombatant()) return;
  player.resigned = true;
  player.defeated = true;
  player.defeatTick = game.currentTick();
  player.isObserver = true;
  PlayerResignedEvent resigned;
  resigned.target = player.index();
  game.events().raise(resigned);
  PlayerDefeatedEvent defeated;
  defeated.target = player.index();
  game.events().raise(defeated);
  watchEverything(game, player);
}

void defeat(Game& game, Player& player) {
  player.defeated = true;
  player.defeatTick = game.currentTick();
  bool othersFight = false;
  for (const auto& [a, b] : getHostilePlayers(game)) {
    // A hostile pair of two AIs doesn't count; at least one side must be human for the loser to
    // stay and watch.
    if (!game.players().getPlayerAt(a).isAi || !game.players().getPlayerAt(b).isAi) othersFight = true;
  }
  if (othersFight) player.isObserver = true;
  removeAssets(game, player);
  PlayerDefeatedEvent event;
  event.target = player.index();
  game.events().raise(event);
  if (othersFight) watchEverything(game, player);
}

}  // namespace veldrun::game
