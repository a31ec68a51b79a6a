// A player of the match: money, country, colour, start, the objects it owns
// (by id, per kind in the order kinds were first used), its simulation
// selection, statistics and end-of-play flags. Per-player systems attach as
// player traits and describe their state like every other part.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/game/state/state_visitor.h"
#include "engine/game/world/hooks.h"
#include "engine/game/world/object_type.h"
#include "engine/rules/players/countries.h"

namespace veldrun::game {

class PlayerTrait {
 public:
  virtual ~PlayerTrait() = default;
  virtual std::string_view stateKey() const = 0;
  virtual void visitState(StateVisitor& v) = 0;
};

// Counts per object kind (units built, killed, lost).
using KindCounts = std::array<int32_t, kObjectTypeCount>;

class Player {
 public:
  Player(std::string name, const rules::CountryRules* country);

  const std::string& name() const { return name_; }
  PlayerIndex index() const { return index_; }
  void setIndex(PlayerIndex index) { index_ = index; }
  // Null for an observer.
  const rules::CountryRules* country() const { return country_; }

  // Lobby kind: "human", "observer", "easy", "normal", "brutal" or "bot:ID".
  std::string kind = "human";
  bool isAi = false;
  int colorIndex = -1;
  int startLocation = -1;
  std::optional<TileCoords> startLocationPoint;
  int team = -1;
  double techLevel = 10;

  double credits() const { return credits_; }
  // Throws Error "Can't set credits to a negative value".
  void setCredits(double credits);
  double tiberiumStorage = 0;
  double score = 0;

  bool defeated = false;
  bool resigned = false;
  bool dropped = false;
  bool isObserver = false;
  bool isNeutral = false;
  std::optional<int32_t> defeatTick;
  int32_t cheerCooldownTicks = 0;
  bool radarEnabled = false;
  bool isCombatant() const { return !isNeutral && !isObserver && !defeated; }

  // The units the player's next order applies to (simulation state; the
  // interface's own selection is apart from it).
  std::vector<ObjectId> selection;

  KindCounts unitsBuilt{};
  KindCounts unitsKilled{};
  KindCounts unitsLost{};
  int32_t buildingsCaptured = 0;
  int32_t cratesPickedUp = 0;
  // Per build-limit family key, how many were ever built.
  std::map<std::string, int32_t> buildLimitHistory;

  // Owned objects: added and removed by the game as ownership changes.
  void addOwnedObject(ObjectType type, ObjectId id);
  // Throws Error "GameObject NAME does not belong to player NAME" when absent.
  void removeOwnedObject(ObjectType type, ObjectId id, const std::string& objectName);
  bool ownsObject(ObjectId id) const;
  // Per kind, in the order kinds were first used; each in the order added.
  const std::vector<std::pair<ObjectType, std::vector<ObjectId>>>& ownedByType() const { return owned_; }
  std::vector<ObjectId> ownedIds() const;
  size_t ownedCount(ObjectType type) const;

  std::vector<std::unique_ptr<PlayerTrait>> traits;

  void visitState(StateVisitor& v);

 private:
  std::string name_;
  const rules::CountryRules* country_;
  PlayerIndex index_ = kNoPlayer;
  double credits_ = 0;
  std::vector<std::pair<ObjectType, std::vector<ObjectId>>> owned_;
};

}  // namespace veldrun::game
