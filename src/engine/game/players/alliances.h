// The alliance table: entries {unordered pair of players, Requested or
// Formed} in creation order (the first of a Requested pair asked), and
// whether alliances are fixed for the match.
#pragma once

#include <optional>
#include <vector>

#include "engine/game/state/state_visitor.h"
#include "engine/game/world/hooks.h"

namespace veldrun::game {

enum class AllianceStatus { Requested = 0, Formed = 1 };

struct AllianceEntry {
  PlayerIndex first = kNoPlayer;
  PlayerIndex second = kNoPlayer;
  AllianceStatus status = AllianceStatus::Requested;

  bool involves(PlayerIndex p) const { return first == p || second == p; }
  bool joins(PlayerIndex a, PlayerIndex b) const {
    return (first == a && second == b) || (first == b && second == a);
  }
  PlayerIndex other(PlayerIndex p) const { return first == p ? second : first; }
};

class AllianceTable {
 public:
  bool fixed = false;

  const std::vector<AllianceEntry>& entries() const { return entries_; }
  const AllianceEntry* find(PlayerIndex a, PlayerIndex b) const;
  bool areAllied(PlayerIndex a, PlayerIndex b) const;
  // The other players of p's formed entries, in table order.
  std::vector<PlayerIndex> getAllies(PlayerIndex p) const;

  const AllianceEntry& add(PlayerIndex a, PlayerIndex b, AllianceStatus status);
  void setStatus(PlayerIndex a, PlayerIndex b, AllianceStatus status);
  void remove(PlayerIndex a, PlayerIndex b);

  // Restoring checks each entry against `playerCount` players.
  void visitState(StateVisitor& v, int playerCount);

 private:
  std::vector<AllianceEntry> entries_;
};

}  // namespace veldrun::game
