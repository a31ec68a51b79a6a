/*
 * Keeps a player's credits and owned object ids, and saves or restores the whole player through a
 * visitor. Ids are grouped in a list of kinds that is searched from the front and grows as new
 * kinds turn up, so the order of ids depends on the order of calls and is part of the state. The
 * same visitState serves both directions; steps needed when reading back are guarded by
 * restoring().
 */
#include "engine/game/players/player.h"

#include <algorithm>

#include "common/error.h"

namespace veldrun::game {

namespace {

void visitCounts(StateVisitor& v, std::string_view name, KindCounts& counts) {
  v.record(name, [&] {
    for (size_t kind = 0; kind < counts.size(); ++kind)
      v.field(objectTypeName(static_cast<ObjectType>(kind)), counts[kind]);
  });
}

}  // namespace

// A null country is what makes an observer.
Player::Player(std::string name, const rules::CountryRules* country)
    : isObserver(country == nullptr), name_(std::move(name)), country_(country) {}

void Player::setCredits(double credits) {
  if (credits < 0) throw Error("Can't set credits to a negative value");
  credits_ = credits;
}

// A kind seen for the first time goes to the end, which fixes its place in ownedIds.
void Player::addOwnedObject(ObjectType type, ObjectId id) {
  for (auto& [kind, ids] : owned_) {
    if (kind == type) {
      ids.push_back(id);
      return;
    }
  }
  owned_.push_back({type, {id}});
}

// An id filed under another kind counts as absent and throws. A kind whose last id goes keeps its
// empty entry, and so its place in the order.
void Player::removeOwnedObject(ObjectType type, ObjectId id, const std::string& objectName) {
  for (auto& [kind, ids] : owned_) {
    if (kind != type) continue;
    auto it = std::find(ids.begin(), ids.end(), id);
    if (it != ids.end()) {
      ids.erase(it);
      return;
    }
  }
  throw Error("GameObject " + objectName + " does not belong to player " + name_);
}

bool Player::ownsObject(ObjectId id) const {
  for (const auto& [kind, ids] : owned_) {
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return true;
  }
  return false;
}

std::vector<ObjectId> Player::ownedIds() const {
  std::vector<ObjectId> all;
  for (const auto& [kind, ids] : owned_) all.insert(all.end(), ids.begin(), ids.end());
  return all;
}

size_t Player::ownedCount(ObjectType type) const {
  for (const auto& [kind, ids] : owned_) {
    if (kind == type) return ids.size();
  }
  return 0;
}

void Player::visitState(StateVisitor& v) {
  // Visited as copies, so that restoring can compare them with the live player instead of
  // overwriting its identity.
  PlayerIndex index = index_;
  std::string name = name_;
  v.field("index", index);
  v.field("name", name);
  if (v.restoring() && (index != index_ || name != name_)) v.fail("not this match's player in this slot");
  v.field("credits", credits_);
  v.field("tiberiumStorage", tiberiumStorage);
  v.field("score", score);
  v.field("defeated", defeated);
  v.field("resigned", resigned);
  v.field("dropped", dropped);
  v.field("isObserver", isObserver);
  v.optionalField("defeatTick", defeatTick);
  v.field("cheerCooldownTicks", cheerCooldownTicks);
  v.field("radarEnabled", radarEnabled);
  v.field("selection", selection);
  v.list("owned", owned_, [&](std::pair<ObjectType, std::vector<ObjectId>>& entry) {
    v.enumField("kind", entry.first, ObjectType::Debris);
    v.field("ids", entry.second);
  });
  visitCounts(v, "unitsBuilt", unitsBuilt);
  visitCounts(v, "unitsKilled", unitsKilled);
  visitCounts(v, "unitsLost", unitsLost);
  v.field("buildingsCaptured", buildingsCaptured);
  v.field("cratesPickedUp", cratesPickedUp);
  // Map keys can't be changed in place, so the entries pass through a vector and the map is
  // rebuilt on restore.
  std::vector<std::pair<std::string, int32_t>> history(buildLimitHistory.begin(), buildLimitHistory.end());
  v.list("buildLimitHistory", history, [&](std::pair<std::string, int32_t>& entry) {
    v.field("family", entry.first);
    v.field("count", entry.second);
  });
  if (v.restoring()) {
    // The visitor writes credits_ directly, past the check in setCredits.
    if (credits_ < 0) v.fail("negative credits");
    buildLimitHistory = {history.begin(), history.end()};
  }
  // Visits the traits already attached and creates none, so they must be in place before a
  // restore.
  v.record("traits", [&] {
    for (auto& trait : traits) v.record(trait->stateKey(), [&] { trait->visitState(v); });
  });
}

}  // namespace veldrun::game
