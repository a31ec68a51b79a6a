/*
 * Keeps alliances and pending requests in one vector, searched linearly and matched without regard
 * to which player comes first. The order within an entry still matters, because it records who
 * asked. Whether an alliance may exist is decided by the callers; the table itself checks entries
 * only when a state is restored.
 */
#include "engine/game/players/alliances.h"

#include <algorithm>

namespace veldrun::game {

const AllianceEntry* AllianceTable::find(PlayerIndex a, PlayerIndex b) const {
  for (const AllianceEntry& entry : entries_) {
    if (entry.joins(a, b)) return &entry;
  }
  return nullptr;
}

bool AllianceTable::areAllied(PlayerIndex a, PlayerIndex b) const {
  const AllianceEntry* entry = find(a, b);
  return entry && entry->status == AllianceStatus::Formed;
}

std::vector<PlayerIndex> AllianceTable::getAllies(PlayerIndex p) const {
  std::vector<PlayerIndex> allies;
  for (const AllianceEntry& entry : entries_) {
    if (entry.status == AllianceStatus::Formed && entry.involves(p)) allies.push_back(entry.other(p));
  }
  return allies;
}

// Does not look for an existing entry, so callers must call find first to keep one entry per pair.
// The returned reference holds only until the table is next changed by an add or remove.
const AllianceEntry& AllianceTable::add(PlayerIndex a, PlayerIndex b, AllianceStatus status) {
  entries_.push_back({a, b, status});
  return entries_.back();
}

void AllianceTable::setStatus(PlayerIndex a, PlayerIndex b, AllianceStatus status) {
  for (AllianceEntry& entry : entries_) {
    if (entry.joins(a, b)) entry.status = status;
  }
}

void AllianceTable::remove(PlayerIndex a, PlayerIndex b) {
  std::erase_if(entries_, [&](const AllianceEntry& entry) { return entry.joins(a, b); });
}

void AllianceTable::visitState(StateVisitor& v, int playerCount) {
  v.field("fixed", fixed);
  v.list("entries", entries_, [&](AllianceEntry& entry) {
    v.field("first", entry.first);
    v.field("second", entry.second);
    v.enumField("status", entry.status, AllianceStatus::Formed);
    // Restored indices are checked here because other code uses them to look up players; a player
    // paired with itself is refused too.
    if (v.restoring()) {
      const bool valid = entry.first >= 0 && entry.second >= 0 && entry.first < playerCount &&
                         entry.second < playerCount && entry.first != entry.second;
      if (!valid) v.fail("Invalid alliance entry");
    }
  });
  if (v.restoring()) {
    // Compares each entry with the later ones. Since joins ignores order, (0, 1) followed by (1,
    // 0) counts as a duplicate.
    for (size_t i = 0; i < entries_.size(); ++i) {
      for (size_t j = i + 1; j < entries_.size(); ++j) {
        if (entries_[i].joins(entries_[j].first, entries_[j].second)) v.fail("Duplicate alliance entry");
      }
    }
  }
}

}  // namespace veldrun::game
