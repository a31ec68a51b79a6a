/*
 * Runs down cheer cooldowns and sells stored ore for credits, for combatants only. Ore stays in
 * storage while the player has no powered silo.
 */
#include "engine/game/players/player_upkeep_system.h"

#include <algorithm>
#include <cmath>

#include "engine/game/game.h"
#include "engine/game/game_speed.h"

namespace veldrun::game {

namespace {

// Without an "Ore" entry the first one in the table stands in, and an empty table makes ore worth
// 0.
double oreValue(const rules::Rules& rules) {
  if (const auto* ore = rules.tiberiumRules.find("Ore")) return (*ore)->value;
  return rules.tiberiumRules.empty() ? 0 : rules.tiberiumRules.begin()->second->value;
}

int siloCount(const Game& game, const Player& player) {
  int count = 0;
  for (const Techno* techno : game.getOwnedObjects(player)) {
    if (!techno->isBuilding() || !techno->technoRules().silos || techno->isDestroyed) continue;
    if (static_cast<const Building*>(techno)->poweredOn) ++count;
  }
  return count;
}

}  // namespace

void PlayerUpkeepSystem::tick(Game& game) {
  const double speed =
      speedFactorForSetting(static_cast<int>(std::clamp(game.options().gameSpeed, 0.0, 6.0)));
  for (Player* player : game.players().getCombatants()) {
    player->cheerCooldownTicks = std::max(0, player->cheerCooldownTicks - 1);
    if (player->tiberiumStorage <= 0) continue;
    const int silos = siloCount(game, *player);
    if (silos == 0) continue;
    // Capped by what is stored, so storage can't go below zero. At a rate of 2, three silos and
    // speed 1.5, 9 units go per tick; at 25 each they bring 225 credits.
    const double amount = std::min(player->tiberiumStorage,
                                   game.rules().general.siloConversionRate * silos * (speed > 0 ? speed : 1));
    player->tiberiumStorage -= amount;
    player->setCredits(player->credits() + std::trunc(amount * oreValue(game.rules())));
  }
}

}  // namespace veldrun::game
