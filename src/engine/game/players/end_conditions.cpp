/*
 * Decides who is beaten and whether the match is over. Each combatant without a surviving object
 * is defeated, or all of them once the stalemate watch has run out; then the match ends if no
 * hostile pair remains.
 */
#include "engine/game/players/end_conditions.h"

#include "common/text.h"
#include "engine/game/game.h"
#include "engine/game/players/diplomacy.h"
#include "engine/game/players/player_exit.h"
#include "engine/game/players/stalemate_system.h"

namespace veldrun::game {

namespace {

bool isBaseUnit(const Game& game, const Techno& techno) {
  for (const std::string& name : game.rules().general.baseUnit) {
    if (text::equalsIgnoreCase(name, techno.name())) return true;
  }
  return false;
}

bool survives(const Game& game, const Player& player) {
  for (const Techno* techno : game.getOwnedObjects(player, true)) {
    if (techno->isDestroyed || techno->technoRules().insignificant) continue;
    // A short game needs a building or a listed base unit to stay in. Otherwise any significant
    // object counts, except one held inside a transport.
    if (game.options().shortGame) {
      if (techno->isBuilding() || isBaseUnit(game, *techno)) return true;
    } else if (!(techno->limbo && techno->limbo->transport != kNoObject)) {
      return true;
    }
  }
  return false;
}

}  // namespace

void checkEndConditions(Game& game) {
  if (game.isCampaign()) return;  // campaigns end through their triggers
  // Registered only for matches with more than one human, so it may be null.
  const StalemateSystem* stalemate = game.findSystem<StalemateSystem>();
  const bool stalemateOver = stalemate && stalemate->hasRunOut();
  for (Player* player : game.players().getCombatants()) {
    if (stalemateOver || !survives(game, *player)) defeat(game, *player);
  }
  // Hostility is read after the defeats above. A lobby of one player has no hostile pair from the
  // start and must not end at once.
  if (getHostilePlayers(game).empty() && game.options().lobbyPlayerCount() > 1) game.end();
}

}  // namespace veldrun::game
