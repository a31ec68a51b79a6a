/*
 * Spaces out the end check and carries the players, their alliances and the time of the last check
 * through save and restore.
 */
#include "engine/game/players/players_system.h"

#include "engine/game/game.h"
#include "engine/game/players/end_conditions.h"

namespace veldrun::game {

void PlayersSystem::tick(Game& game) {
  if (game.status() == GameStatus::Ended) return;
  // With no check made yet, the first tick checks at once.
  if (lastEndCheck_ && game.currentTime() - *lastEndCheck_ < kEndCheckIntervalMillis) return;
  lastEndCheck_ = game.currentTime();
  checkEndConditions(game);
}

void PlayersSystem::visitState(StateVisitor& v, Game& game) {
  const std::vector<std::unique_ptr<Player>>& players = game.players().all();
  const size_t count = v.beginList("players", players.size());
  // Restoring fills existing players and creates none, so the counts must agree.
  if (count != players.size())
    v.fail("player set is incomplete (" + std::to_string(count) + " of " + std::to_string(players.size()) +
           ")");
  for (const auto& player : players) {
    v.beginItem();
    player->visitState(v);
    v.endItem();
  }
  v.endList();
  v.record("alliances", [&] { game.alliances().visitState(v, static_cast<int>(players.size())); });
  v.optionalField("lastEndCheck", lastEndCheck_);
}

}  // namespace veldrun::game
