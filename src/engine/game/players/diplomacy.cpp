/*
 * Applies the alliance rules on top of the alliance table. Everything rests on the list of hostile
 * pairs, computed afresh from the combatants and the table on each call, so each alliance formed
 * affects the next check. Team set-up and the player's toggle both test a pair against that list,
 * change the table, then announce the change to event listeners and, unless it is a mere request,
 * to the systems' hooks.
 */
#include "engine/game/players/diplomacy.h"

#include <set>

#include "common/error.h"
#include "engine/game/game.h"

namespace veldrun::game {

namespace {

// The event holds a pointer to the entry, so the entry must outlive this call. Hooks get true for
// a formed alliance and false for a broken one; a cancelled request also arrives as broken.
void announce(Game& game, const AllianceEntry& entry, AllianceChangeType change, PlayerIndex from) {
  AllianceChangeEvent event;
  event.alliance = &entry;
  event.changeType = change;
  event.from = from;
  game.events().raise(event);
  if (change == AllianceChangeType::Requested) return;
  for (AllianceChangeHook& hook : game.systemsWith<AllianceChangeHook>())
    hook.onAllianceChange(entry, change == AllianceChangeType::Formed, game);
}

// When p has a single enemy left, a pending request between them goes.
void withdrawRequestToLastEnemy(Game& game, PlayerIndex p) {
  std::vector<PlayerIndex> enemies;
  for (const Player* other : game.players().getCombatants()) {
    if (other->index() != p && !game.alliances().areAllied(p, other->index()))
      enemies.push_back(other->index());
  }
  // With one enemy left, canFormAlliance refuses that pair, so the request could not be accepted.
  // If 0 allies with 1 among three players, 0 has only 2 left and a request between 0 and 2 is
  // dropped. No event is raised for it.
  if (enemies.size() != 1) return;
  const AllianceEntry* pending = game.alliances().find(p, enemies[0]);
  if (pending && pending->status == AllianceStatus::Requested) game.alliances().remove(p, enemies[0]);
}

}  // namespace

std::vector<std::pair<PlayerIndex, PlayerIndex>> getHostilePlayers(const Game& game) {
  std::vector<std::pair<PlayerIndex, PlayerIndex>> pairs;
  const std::vector<Player*> combatants = game.players().getCombatants();
  for (size_t i = 0; i < combatants.size(); ++i) {
    for (size_t j = i + 1; j < combatants.size(); ++j) {
      const PlayerIndex a = combatants[i]->index(), b = combatants[j]->index();
      if (!game.alliances().areAllied(a, b)) pairs.push_back({a, b});
    }
  }
  return pairs;
}

// Looks for a hostile pair outside a and b for each of them. With players 0, 1 and 2 all hostile,
// 0 and 1 may ally because both still face 2; with just two players the answer is false. Someone
// who is not a combatant appears in no pair and is refused.
bool canFormAlliance(const Game& game, PlayerIndex a, PlayerIndex b) {
  bool aKeepsEnemy = false, bKeepsEnemy = false;
  for (const auto& [x, y] : getHostilePlayers(game)) {
    const bool isPair = (x == a && y == b) || (x == b && y == a);
    if (isPair) continue;
    if (x == a || y == a) aKeepsEnemy = true;
    if (x == b || y == b) bKeepsEnemy = true;
  }
  return aKeepsEnemy && bKeepsEnemy;
}

bool canRequestAlliance(const Game& game, PlayerIndex p) {
  const Player* player = game.players().find(p);
  return player && !player->isAi && player->isCombatant();
}

bool alliesAllowed(const Game& game) {
  // Rules that leave these settings out permit alliances and changes to them, and do not demand an
  // ally.
  return game.rules().mpDialogSettings.alliesAllowed.value_or(true);
}
bool allyChangeAllowed(const Game& game) {
  return game.rules().mpDialogSettings.allyChangeAllowed.value_or(true);
}
bool mustAlly(const Game& game) {
  return game.rules().mpDialogSettings.mustAlly.value_or(false);
}

void formTeamAlliances(Game& game) {
  if (!alliesAllowed(game) || game.isCampaign()) return;
  // The ordered set makes teams form in ascending number, the same on every peer. A negative team
  // number means no team.
  std::set<int> teams;
  for (const auto& player : game.players().all()) {
    if (!player->isObserver && !player->isNeutral && player->team >= 0) teams.insert(player->team);
  }
  for (int team : teams) {
    std::vector<const Player*> members;
    for (const auto& player : game.players().all()) {
      if (!player->isObserver && !player->isNeutral && player->team == team) members.push_back(player.get());
    }
    for (size_t i = 0; i < members.size(); ++i) {
      for (size_t j = i + 1; j < members.size(); ++j) {
        const PlayerIndex a = members[i]->index(), b = members[j]->index();
        // Checked after the earlier pairs have formed. If three combatants share the only team, 0
        // and 1 ally, then 0 and 2 throws because 0 has no other enemy. Alliances formed before
        // the throw stay in the table.
        if (!canFormAlliance(game, a, b))
          throw Error("Can't form alliance between players \"" + members[i]->name() + "\" and \"" +
                      members[j]->name() + "\"");
        if (game.alliances().find(a, b))
          throw Error("An alliance already exists between players " + members[i]->name() + " and " +
                      members[j]->name());
        announce(game, game.alliances().add(a, b, AllianceStatus::Formed), AllianceChangeType::Formed, a);
      }
    }
  }
}

// Acts on the current entry for the pair: formed, requested by q, requested by p, or none. Turning
// on accepts q's request or makes a new one; turning off breaks an alliance or cancels p's own
// request. Repeating a state already reached does nothing.
void toggleAlliance(Game& game, PlayerIndex p, PlayerIndex q, bool on) {
  AllianceTable& table = game.alliances();
  const Player* player = game.players().find(p);
  if (table.fixed || !alliesAllowed(game) || !allyChangeAllowed(game)) return;
  // The target must be a human combatant, so a request never goes to a bot.
  if (!player || player->defeated || p == q || !canRequestAlliance(game, q)) return;
  const AllianceEntry* entry = table.find(p, q);
  if (entry && entry->status == AllianceStatus::Formed) {
    if (on) return;
    // Copied because remove destroys the entry that the pointer refers to, and the announcement
    // still needs it.
    const AllianceEntry broken = *entry;
    table.remove(p, q);
    announce(game, broken, AllianceChangeType::Broken, p);
  } else if (entry && entry->first == q) {
    // q asked first, so turning on accepts. The enemy rule is tested again because other alliances
    // may have formed since the request; turning off leaves q's request pending.
    if (!on || !canFormAlliance(game, p, q)) return;
    table.setStatus(p, q, AllianceStatus::Formed);
    announce(game, *table.find(p, q), AllianceChangeType::Formed, p);
    // Forming the alliance took one enemy from each side, so either may now be down to its last.
    withdrawRequestToLastEnemy(game, p);
    withdrawRequestToLastEnemy(game, q);
  } else if (entry) {
    // The request is p's own: asking again changes nothing, and turning off withdraws it.
    if (on) return;
    const AllianceEntry cancelled = *entry;
    table.remove(p, q);
    announce(game, cancelled, AllianceChangeType::Broken, p);
  } else if (on && canFormAlliance(game, p, q)) {
    announce(game, table.add(p, q, AllianceStatus::Requested), AllianceChangeType::Requested, p);
  }
}

}  // namespace veldrun::game
