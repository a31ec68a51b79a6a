/*
 * Checks a lobby, then fills in its random choices and clamps its numbers. resolveLobby() calls
 * validateLobby() first, so resolveStarts() can index the map's starts by the chosen positions.
 * Colours, countries and starts are then drawn from one generator in that order, and changing the
 * order would change the outcome for the same generator state. The three steps share a list of
 * pointers into the options being built, so their picks land there directly.
 */
#include "engine/match/lobby_resolution.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "common/numbers.h"
#include "engine/game/math/deterministic_math.h"

namespace veldrun::match {

using game::kObserverCountry;
using game::kRandomChoice;
using game::LobbyOptions;
using game::LobbySlot;

namespace {

// Every filled slot, humans first, then the AI slots in order.
std::vector<LobbySlot*> slotsOf(LobbyOptions& options) {
  // The pointers reach into options, so neither list of players may be resized while they are in
  // use.
  std::vector<LobbySlot*> slots;
  for (auto& human : options.humanPlayers) slots.push_back(&human);
  for (auto& ai : options.aiPlayers) {
    if (ai) slots.push_back(&*ai);
  }
  return slots;
}

bool isObserver(const LobbySlot& slot) {
  return slot.countryId == kObserverCountry;
}

// Each country's weight: its random selection weight rounded down, at least
// 0; one that is not a number counts as 1, and if all are 0 all count as 1.
std::vector<int64_t> countryWeights(const std::vector<const rules::CountryRules*>& countries) {
  constexpr double kMaxWeight = 2147483647;
  std::vector<int64_t> weights;
  for (const rules::CountryRules* country : countries) {
    // A weight of 2.7 counts as 2 and -3 as 0. The test for finite values comes first, since
    // infinity and NaN count as 1.
    const double w = country->randomSelectionWeight;
    weights.push_back(
        std::isfinite(w) ? num::saturatingCast<int64_t>(std::clamp(std::floor(w), 0.0, kMaxWeight)) : 1);
  }
  // Otherwise the total would be 0 and resolveCountries() would have no range to draw from.
  if (std::all_of(weights.begin(), weights.end(), [](int64_t w) { return w == 0; }))
    std::fill(weights.begin(), weights.end(), 1);
  return weights;
}

double distanceBetween(game::TileCoords a, game::TileCoords b) {
  const double dx = a.rx - b.rx, dy = a.ry - b.ry;
  return dmath::sqrt(dx * dx + dy * dy);
}

// Among order[from..], the one farthest (summed) from order[0..reference); the last wins ties.
void moveFarthestTo(std::vector<size_t>& order, size_t from, size_t referenceBegin, size_t referenceEnd,
                    const std::vector<game::TileCoords>& starts) {
  size_t best = from;
  double bestDistance = -1;
  for (size_t i = from; i < order.size(); ++i) {
    double sum = 0;
    for (size_t r = referenceBegin; r < referenceEnd; ++r)
      sum += distanceBetween(starts[order[i]], starts[order[r]]);
    if (sum >= bestDistance) {
      bestDistance = sum;
      best = i;
    }
  }
  // Taking the entry out and putting it back shifts those between by one and keeps their order:
  // with from 1 and best 3, the order 4 0 2 1 becomes 4 1 0 2.
  const size_t chosen = order[best];
  order.erase(order.begin() + static_cast<std::ptrdiff_t>(best));
  order.insert(order.begin() + static_cast<std::ptrdiff_t>(from), chosen);
}

void resolveColors(std::vector<LobbySlot*>& slots, Prng& random) {
  std::vector<int> free;
  for (int color = 0; color < kLobbyColorCount; ++color) {
    // A fixed colour counts as taken even when its slot is an observer's.
    const bool taken =
        std::any_of(slots.begin(), slots.end(), [&](const LobbySlot* s) { return s->colorId == color; });
    if (!taken) free.push_back(color);
  }
  for (LobbySlot* slot : slots) {
    if (isObserver(*slot) || slot->colorId != kRandomChoice) continue;
    if (free.empty()) throw LobbyError("Out of available colors to choose from");
    const size_t pick =
        static_cast<size_t>(random.generateRandomInt(0, static_cast<int64_t>(free.size()) - 1));
    slot->colorId = free[pick];
    // Removing the pick keeps the drawn colours distinct.
    free.erase(free.begin() + static_cast<std::ptrdiff_t>(pick));
  }
}

void resolveCountries(std::vector<LobbySlot*>& slots, const rules::Rules& rules, Prng& random) {
  const std::vector<int64_t> weights = countryWeights(rules.getMultiplayerCountries());
  int64_t total = 0;
  for (int64_t w : weights) total += w;
  for (LobbySlot* slot : slots) {
    if (slot->countryId != kRandomChoice) continue;
    // The first country whose running sum reaches r is picked. With weights 1, 3 and 0 the total
    // is 4: r = 1 picks country 0, 2 to 4 pick country 1, and country 2 is never picked.
    const int64_t r = random.generateRandomInt(1, total);
    int64_t sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
      sum += weights[i];
      if (sum >= r) {
        slot->countryId = static_cast<int>(i);
        break;
      }
    }
  }
}

void resolveStarts(std::vector<LobbySlot*>& slots, const std::vector<game::TileCoords>& starts,
                   Prng& random) {
  std::vector<size_t> chosen, remaining;
  for (const LobbySlot* slot : slots) {
    if (!isObserver(*slot) && slot->startPos >= 0) chosen.push_back(static_cast<size_t>(slot->startPos));
  }
  for (size_t i = 0; i < starts.size(); ++i) {
    if (std::find(chosen.begin(), chosen.end(), i) == chosen.end()) remaining.push_back(i);
  }
  // Holds the positions players chose, then the rest in random order. The steps below move only
  // entries of the random part, so the chosen ones stay in front.
  std::vector<size_t> order = chosen;
  while (!remaining.empty()) {
    const size_t pick =
        static_cast<size_t>(random.generateRandomInt(0, static_cast<int64_t>(remaining.size()) - 1));
    order.push_back(remaining[pick]);
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  if (order.size() >= 3) {
    // Places 1 and 2 each go to the free start farthest from the places before them, unless a
    // player chose that place. Place 0, if not chosen, stays a random draw.
    for (size_t k = 1; k <= 2; ++k) {
      if (chosen.size() < k + 1) moveFarthestTo(order, k, 0, k, starts);
    }
  }
  // Place 3 is measured from place 2 alone, not from all three before it.
  if (order.size() >= 4 && chosen.size() < 4) moveFarthestTo(order, 3, 2, 3, starts);
  // Skips the chosen positions; slots left random take the following ones in slot order.
  size_t next = chosen.size();
  for (LobbySlot* slot : slots) {
    if (isObserver(*slot) || slot->startPos != kRandomChoice) continue;
    if (next >= order.size()) throw LobbyError("Map has fewer starting locations than players");
    slot->startPos = static_cast<int>(order[next++]);
  }
}

double clampTo(double value, const std::optional<double>& low, const std::optional<double>& high) {
  // NaN becomes the lower limit, or 0 without one. The upper limit is applied last and wins if the
  // two cross.
  double v = std::isnan(value) ? low.value_or(0) : std::floor(value);
  if (low) v = std::max(v, *low);
  if (high) v = std::min(v, *high);
  return v;
}

}  // namespace

void validateLobby(const LobbyOptions& constOptions, const rules::Rules& rules, size_t startCount) {
  // slotsOf() hands out mutable pointers, so it works on a copy here.
  LobbyOptions options = constOptions;
  const std::vector<LobbySlot*> slots = slotsOf(options);
  const size_t countries = rules.getMultiplayerCountries().size();
  std::set<int> starts;
  std::set<int> teams;
  int sides = 0;
  for (const LobbySlot* slot : slots) {
    const bool observer = isObserver(*slot);
    if (!observer && slot->countryId != kRandomChoice &&
        (slot->countryId < 0 || static_cast<size_t>(slot->countryId) >= countries))
      throw LobbyError("Country index " + std::to_string(slot->countryId) + " is not one of the " +
                       std::to_string(countries) + " multiplayer countries");
    if (!observer && slot->colorId != kRandomChoice &&
        (slot->colorId < 0 || slot->colorId >= kLobbyColorCount))
      throw LobbyError("Colour index " + std::to_string(slot->colorId) + " is not one of the " +
                       std::to_string(kLobbyColorCount) + " colours");
    if (observer) continue;
    if (slot->startPos != kRandomChoice) {
      if (slot->startPos < 0 || static_cast<size_t>(slot->startPos) >= startCount)
        throw LobbyError("Start position " + std::to_string(slot->startPos) + " is not one of the map's " +
                         std::to_string(startCount));
      if (!starts.insert(slot->startPos).second)
        throw LobbyError("Start position " + std::to_string(slot->startPos) + " is taken twice");
    }
    // A negative team is a side of its own, while a shared team counts once: teams -1, 2 and 2
    // make two sides.
    if (slot->teamId < 0) {
      ++sides;
    } else if (teams.insert(slot->teamId).second) {
      ++sides;
    }
  }
  std::set<std::string> names;
  for (const game::HumanSlot& human : options.humanPlayers) {
    if (human.name.empty()) throw LobbyError("A human player needs a name");
    if (!names.insert(human.name).second) throw LobbyError("Two players are named \"" + human.name + "\"");
  }
  if (sides < 2) throw LobbyError("A match needs at least two sides that can fight each other");
}

LobbyOptions resolveLobby(LobbyOptions options, const rules::Rules& rules,
                          const std::vector<game::TileCoords>& starts, Prng& random) {
  validateLobby(options, rules, starts.size());
  std::vector<LobbySlot*> slots = slotsOf(options);
  resolveColors(slots, random);
  resolveCountries(slots, rules, random);
  resolveStarts(slots, starts, random);
  const rules::MultiplayerDialogSettings& limits = rules.mpDialogSettings;
  options.credits = clampTo(options.credits, limits.minMoney, limits.maxMoney);
  options.gameSpeed = clampTo(options.gameSpeed, 0.0, 6.0);
  options.unitCount = clampTo(options.unitCount, limits.minUnitCount, limits.maxUnitCount);
  return options;
}

}  // namespace veldrun::match
