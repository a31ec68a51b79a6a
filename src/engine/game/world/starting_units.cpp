/*
 * Turns the lobby options and the rules into units on the map. The eligible types are worked out
 * once from all combatants, so the average price behind the budget is shared; each player then
 * gets its own shopping list from them. For each player the base unit goes down first, and a fresh
 * StartPlacer spreads the rest: it opens clusters near the start, then deals units to them in
 * turn. Units are created before a tile is found, so one that finds no room has to be taken back
 * from its owner.
 */
#include "engine/game/world/starting_units.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>

#include "common/error.h"
#include "common/text.h"
#include "engine/game/game.h"
#include "engine/game/players/country_access.h"
#include "engine/game/world/compass_finder.h"

namespace veldrun::game {

namespace {

constexpr int kClusterDistance = 4;
// Bounds infantryCount, which also indexes SUB_CELLS, so it must not exceed the number of entries
// there.
constexpr int kInfantryPerTile = 3;

bool isBaseUnit(const rules::Rules& rules, const std::string& name) {
  for (const std::string& base : rules.general.baseUnit) {
    if (text::equalsIgnoreCase(base, name)) return true;
  }
  return false;
}

// The types any combatant may start with.
std::vector<const rules::TechnoRules*> eligibleTypes(const Game& game) {
  const rules::Rules& rules = game.rules();
  std::vector<const rules::TechnoRules*> eligible;
  auto consider = [&](const rules::TechnoRules& type) {
    // unitList divides by the cost, so a zero, negative or non-finite price must not get through.
    if (!type.allowedToStartInMultiplayer || type.naval || type.cost <= 0 || !std::isfinite(type.cost))
      return;
    // Base units are handed out separately and must not also be bought from the budget.
    if (!withinTechLevel(rules, type, game.options().techLevel) || isBaseUnit(rules, type.name)) return;
    // One combatant that may own the type is enough; returning at once keeps it from being listed,
    // and averaged, twice.
    for (const Player* player : game.players().getCombatants()) {
      if (player->country() && countryMayOwn(type, *player->country())) {
        eligible.push_back(&type);
        return;
      }
    }
  };
  for (const std::string& name : rules.vehicleTypes.names()) {
    if (const auto* record = rules.vehicleRules.find(name)) consider(**record);
  }
  for (const std::string& name : rules.infantryTypes.names()) {
    if (const auto* record = rules.infantryRules.find(name)) consider(**record);
  }
  return eligible;
}

// The unit list of one player: vehicles first, then infantry.
std::vector<const rules::TechnoRules*> unitList(const Game& game, const Player& player,
                                                const std::vector<const rules::TechnoRules*>& eligible) {
  // Also keeps the average below from dividing by zero.
  if (eligible.empty()) return {};
  double total = 0;
  for (const rules::TechnoRules* type : eligible) total += type->cost;
  // Average price times the unit count. With types costing 700, 900 and 200 the average is 600, so
  // a unit count of 10 gives 6000. Types this player may not own still count towards the average.
  double budget = total / static_cast<double>(eligible.size()) * game.options().unitCount;
  std::vector<const rules::TechnoRules*> vehicles, infantry;
  for (const rules::TechnoRules* type : eligible) {
    if (!countryMayOwn(*type, *player.country())) continue;
    (type->type == rules::ObjectType::Vehicle ? vehicles : infantry).push_back(type);
  }
  std::vector<const rules::TechnoRules*> units;
  auto give = [&](const rules::TechnoRules* type, double share) {
    // Rounding up gives a type at least one unit even when its share is below its price, so the
    // budget can end up negative.
    const double wanted = std::ceil(share / type->cost);
    // Counted in double because a tiny price can make the wanted number too large for an integer;
    // the list size ends the loop long before that.
    for (double n = 0; n < wanted && units.size() < static_cast<size_t>(kMaxStartingUnits); ++n)
      units.push_back(type);
    budget -= wanted * type->cost;
  };
  // Fixed before buying, since give() lowers the budget and later vehicle shares must not shrink
  // with it. Of 6000, two vehicle types get 2000 each: three at 700 and three at 900 cost 4800.
  const double full = budget;
  for (const rules::TechnoRules* type : vehicles) {
    // Rounding up may have used everything already; the types after that get nothing.
    if (budget <= 0) break;
    give(type, 2.0 / 3.0 / static_cast<double>(vehicles.size()) * full);
  }
  // Infantry types split what the vehicles really left, not a fixed third: 1200 in the example, or
  // six at 200. A player without vehicle types spends the whole budget here.
  const double remaining = budget;
  for (const rules::TechnoRules* type : infantry) {
    if (budget <= 0) break;
    give(type, remaining / static_cast<double>(infantry.size()));
  }
  return units;
}

// Puts a player's units around its start.
class StartPlacer {
 public:
  StartPlacer(Game& game, TileCoords start)
      : game_(game),
        tiles_(game.map().tiles),
        main_(tiles_, start, kClusterDistance, kClusterDistance),
        limit_(std::max(tiles_.width(), tiles_.height())) {}

  // Works in two phases. While the main finder yields tiles, each accepted one opens a new cluster
  // holding this unit; after that, units are dealt round the clusters. Returns false, with the
  // unit still unspawned, when no cluster has room.
  bool place(Techno& unit) {
    const bool infantry = unit.isInfantry();
    if (!mainDone_) {
      while (const Tile* tile = main_.next()) {
        if (!accepts(*tile)) continue;
        clusters_.push_back({std::make_unique<CompassFinder>(tiles_, tile->coords(), 1, limit_), nullptr, 0});
        put(unit, *tile, clusters_.back());
        return true;
      }
      mainDone_ = true;
    }
    // One full round at most, starting where the last unit left off. With no clusters the body is
    // skipped, so the modulo never sees zero.
    for (size_t tries = 0; tries < clusters_.size(); ++tries) {
      Cluster& cluster = clusters_[next_];
      next_ = (next_ + 1) % clusters_.size();
      // Must come before the finder: a tile already holding infantry would fail accepts().
      if (infantry && cluster.infantryTile && cluster.infantryCount < kInfantryPerTile) {
        put(unit, *cluster.infantryTile, cluster);
        return true;
      }
      while (const Tile* tile = cluster.finder->next()) {
        if (!accepts(*tile)) continue;
        put(unit, *tile, cluster);
        return true;
      }
    }
    return false;
  }

 private:
  struct Cluster {
    std::unique_ptr<CompassFinder> finder;
    // The tile still taking infantry, or null when the unit put last was not infantry.
    const Tile* infantryTile;
    int infantryCount;
  };

  // Within bounds, passable on foot, and free of ground objects but smudges and ore.
  bool accepts(const Tile& tile) const {
    if (!game_.map().mapBounds.isWithinBounds(tile)) return false;
    if (game_.rules().getLandRules(tile.landType).getSpeedModifier(rules::SpeedType::Foot) <= 0) return false;
    // Airborne units are not in this list and so do not block a tile.
    for (const GameObject* object : game_.map().tileOccupation.getGroundObjectsOnTile(tile)) {
      if (object->isSmudge()) continue;
      if (object->isOverlay() && static_cast<const Overlay*>(object)->isTiberium()) continue;
      return false;
    }
    return true;
  }

  // Records the unit in its cluster, then spawns it. Three infantry share one tile on sub-cells 0,
  // 1 and 2; the fourth arrives with a different tile, which resets the count to 0.
  void put(Techno& unit, const Tile& tile, Cluster& cluster) {
    if (unit.isInfantry()) {
      if (cluster.infantryTile != &tile) {
        cluster.infantryTile = &tile;
        cluster.infantryCount = 0;
      }
      unit.position.moveToTileCell(tile.coords(), SUB_CELLS[static_cast<size_t>(cluster.infantryCount++)]);
    } else {
      // Infantry that follow a vehicle start on a fresh tile.
      cluster.infantryTile = nullptr;
    }
    // Set before spawning, because occupation tells airborne units from ground units by their
    // zone.
    static_cast<Unit&>(unit).zone = game_.map().getTileZone(tile, true);
    game_.spawnObject(unit, tile.coords());
  }

  Game& game_;
  // Must stay declared before main_ and limit_, whose initialisers read it.
  const MapTiles& tiles_;
  CompassFinder main_;
  int limit_;
  bool mainDone_ = false;
  std::vector<Cluster> clusters_;
  size_t next_ = 0;
};

// The first base unit in rules order that has a vehicle record and that the country may own, so
// the order in the rules decides between several.
const rules::TechnoRules& baseUnitFor(const Game& game, const Player& player) {
  const rules::Rules& rules = game.rules();
  for (const std::string& name : rules.general.baseUnit) {
    const auto* record = rules.vehicleRules.find(name);
    if (record && countryMayOwn(**record, *player.country())) return **record;
  }
  throw Error("No suitable MCV found for player country " + player.country()->name);
}

}  // namespace

void placeStartingUnits(Game& game) {
  const std::vector<const rules::TechnoRules*> eligible = eligibleTypes(game);
  const std::vector<TileCoords>& starts = game.map().startingLocations();
  for (Player* player : game.players().getCombatants()) {
    if (player->startLocation < 0 || static_cast<size_t>(player->startLocation) >= starts.size())
      throw Error("No starting location found for player " + player->name());
    const TileCoords start = starts[static_cast<size_t>(player->startLocation)];
    player->startLocationPoint = start;
    // The base unit stays at index 0: it is spawned on the start tile itself, and the placing loop
    // begins at 1.
    std::vector<const rules::TechnoRules*> units{&baseUnitFor(game, *player)};
    // In this mode the player also gets the other base units, whether or not its country may own
    // them.
    if (game.gameModeType() == rules::GameModeType::Unholy) {
      for (const std::string& name : game.rules().general.baseUnit) {
        const auto* record = game.rules().vehicleRules.find(name);
        if (record && *record && record->get() != units.front()) units.push_back(record->get());
      }
    }
    const std::vector<const rules::TechnoRules*> list = unitList(game, *player, eligible);
    units.insert(units.end(), list.begin(), list.end());

    Techno& base = game.createUnitForPlayer(*units.front(), *player);
    game.spawnObject(base, start);
    StartPlacer placer(game, start);
    for (size_t i = 1; i < units.size(); ++i) {
      Techno& unit = game.createUnitForPlayer(*units[i], *player);
      if (placer.place(unit)) continue;
      game.diagnostics().warnOnce(
          "starting-unit:" + player->name(),
          fmt::format("No room for the starting units of {} near ({},{}); some were left out", player->name(),
                      start.rx, start.ry));
      // Undoes createUnitForPlayer. The owner's record goes first, since it is looked up with
      // values read from the unit that is disposed of next.
      player->removeOwnedObject(unit.type(), unit.id(), unit.name());
      game.objects().dispose(unit);
    }
  }
}

}  // namespace veldrun::game
