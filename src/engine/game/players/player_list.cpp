/*
 * Owns the players and finds them by index, name or role. A player's index is its position in the
 * list, so lookups by index are direct while the others scan in the order of adding.
 */
#include "engine/game/players/player_list.h"

#include "common/error.h"

namespace veldrun::game {

Player& PlayerList::add(std::unique_ptr<Player> player) {
  // The size before the push is the position the player is about to take: the first gets 0.
  player->setIndex(static_cast<PlayerIndex>(players_.size()));
  players_.push_back(std::move(player));
  return *players_.back();
}

// Gives null for a negative or too large index; getPlayerAt turns that null into an error.
Player* PlayerList::find(PlayerIndex index) const {
  if (index < 0 || static_cast<size_t>(index) >= players_.size()) return nullptr;
  return players_[static_cast<size_t>(index)].get();
}

Player& PlayerList::getPlayerAt(PlayerIndex index) const {
  Player* player = find(index);
  if (!player) throw Error("Player #" + std::to_string(index) + " out of bounds");
  return *player;
}

Player& PlayerList::getPlayerByName(std::string_view name) const {
  Player* found = nullptr;
  for (const auto& player : players_) {
    if (player->name() != name) continue;
    // The scan goes on after a match to catch a second player of the same name.
    if (found) throw Error("Player name \"" + std::string(name) + "\" is ambiguous; use PlayerList index");
    found = player.get();
  }
  if (!found) throw Error("Player with name \"" + std::string(name) + "\" not found");
  return *found;
}

std::vector<Player*> PlayerList::getCombatants() const {
  std::vector<Player*> out;
  for (const auto& player : players_) {
    if (player->isCombatant()) out.push_back(player.get());
  }
  return out;
}

std::vector<Player*> PlayerList::getNonNeutral() const {
  std::vector<Player*> out;
  for (const auto& player : players_) {
    if (!player->isNeutral) out.push_back(player.get());
  }
  return out;
}

Player* PlayerList::getCivilian() const {
  for (const auto& player : players_) {
    if (player->isNeutral) return player.get();
  }
  return nullptr;
}

}  // namespace veldrun::game
