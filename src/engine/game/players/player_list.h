// The players of the match in the order they were added (their index),
// the neutral player last.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/game/players/player.h"

namespace veldrun::game {

class PlayerList {
 public:
  Player& add(std::unique_ptr<Player> player);

  size_t size() const { return players_.size(); }
  // Throws Error "Player #i out of bounds".
  Player& getPlayerAt(PlayerIndex index) const;
  Player* find(PlayerIndex index) const;
  // Throws Error when the name is unknown or shared by two players.
  Player& getPlayerByName(std::string_view name) const;
  // Not neutral, not observing, not defeated.
  std::vector<Player*> getCombatants() const;
  std::vector<Player*> getNonNeutral() const;
  // The neutral player, or null.
  Player* getCivilian() const;
  const std::vector<std::unique_ptr<Player>>& all() const { return players_; }

 private:
  std::vector<std::unique_ptr<Player>> players_;
};

}  // namespace veldrun::game
