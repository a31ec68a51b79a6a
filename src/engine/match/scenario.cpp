/*
 * Applies a JSON scenario to a game that already has its map and players: first the credits, then
 * the objects in list order. Each object entry is checked in full before anything is created for
 * it, but there is no rollback, so credits and objects set before a faulty entry stay. Both lists
 * are optional.
 */
#include "engine/match/scenario.h"

#include <algorithm>

#include "engine/game/game.h"

namespace veldrun::match {

namespace {

using game::ObjectType;

// The kind of a techno type, by the list that names it.
std::optional<ObjectType> technoKindOf(const rules::Rules& rules, const std::string& name) {
  // A name found in several lists takes the first kind in this order.
  if (rules.buildingRules.contains(name)) return ObjectType::Building;
  if (rules.infantryRules.contains(name)) return ObjectType::Infantry;
  if (rules.vehicleRules.contains(name)) return ObjectType::Vehicle;
  if (rules.aircraftRules.contains(name)) return ObjectType::Aircraft;
  return std::nullopt;
}

// The first of the infantry sub-cells 2, 4, 3 no infantry holds yet, else the centre.
int freeSubCell(game::Game& game, const game::Tile& tile) {
  for (int subCell : game::SUB_CELLS) {
    // Each sub-cell is checked against every object on the tile, but only infantry can hold one.
    bool taken = false;
    for (const game::GameObject* object : game.map().tileOccupation.getObjectsOnTile(tile))
      taken = taken || (object->isInfantry() && object->position.subCell() == subCell);
    if (!taken) return subCell;
  }
  return 0;
}

// Checks the shape, the owner, the type and the tile in turn, each with its own message; `index`
// is the entry's place in the list, counted from 0.
void placeObject(game::Game& game, const nlohmann::json& entry, size_t index) {
  const std::string where = "scenario object " + std::to_string(index);
  // The order matters: `contains` must come before each [], because reading a missing key of a
  // const JSON object is undefined.
  if (!entry.is_object() || !entry.contains("owner") || !entry["owner"].is_number_integer() ||
      !entry.contains("type") || !entry["type"].is_string() || !entry.contains("tile") ||
      !entry["tile"].is_array() || entry["tile"].size() != 2 || !entry["tile"][0].is_number_integer() ||
      !entry["tile"][1].is_number_integer())
    throw ScenarioError(where + " needs \"owner\", \"type\" and \"tile\": [rx, ry]");
  game::Player* owner = game.players().find(entry["owner"].get<int>());
  if (!owner || owner->isObserver) throw ScenarioError(where + " names no player that can own objects");
  const std::string type = entry["type"].get<std::string>();
  const std::optional<ObjectType> kind = technoKindOf(game.rules(), type);
  if (!kind) throw ScenarioError(where + ": \"" + type + "\" is no building, infantry, vehicle or aircraft");
  const game::TileCoords at{entry["tile"][0].get<int>(), entry["tile"][1].get<int>()};
  const game::Tile* tile = game.map().tiles.get(at);
  if (!tile) throw ScenarioError(where + ": tile " + game::tileId(at) + " is not on the map");
  // The cast holds because technoKindOf returns only the four techno kinds.
  auto& techno = static_cast<game::Techno&>(game.createObject(*kind, type));
  // Owner, sub-cell and zone are all set before spawnObject, so the object enters the world
  // complete.
  game.changeObjectOwner(techno, *owner);
  if (techno.isInfantry()) techno.position.moveToTileCell(at, freeSubCell(game, *tile));
  // Only units carry a zone, so buildings must not reach this cast.
  if (techno.isUnit()) static_cast<game::Unit&>(techno).zone = game.map().getTileZone(*tile, true);
  game.spawnObject(techno, at);
}

}  // namespace

void applyScenario(game::Game& game, const nlohmann::json& scenario) {
  if (!scenario.is_object()) throw ScenarioError("A scenario is a JSON object");
  if (auto it = scenario.find("credits"); it != scenario.end()) {
    if (!it->is_array()) throw ScenarioError("\"credits\" is a list, one number per player");
    // The position in the list is the player's index: [5000, null, 1000] sets players 0 and 2 and
    // leaves player 1 as it was.
    for (size_t i = 0; i < it->size(); ++i) {
      const nlohmann::json& credits = (*it)[i];
      if (credits.is_null()) continue;
      game::Player* player = game.players().find(static_cast<game::PlayerIndex>(i));
      // The number test comes first, since get<double> throws its own error on other types, which
      // would not name the player.
      if (!credits.is_number() || !player || credits.get<double>() < 0)
        throw ScenarioError("credits of player " + std::to_string(i) + " must be a number of at least 0");
      player->setCredits(credits.get<double>());
    }
  }
  if (auto it = scenario.find("objects"); it != scenario.end()) {
    if (!it->is_array()) throw ScenarioError("\"objects\" is a list");
    for (size_t i = 0; i < it->size(); ++i) placeObject(game, (*it)[i], i);
  }
}

}  // namespace veldrun::match
