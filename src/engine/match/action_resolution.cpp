/*
 * Turns an action's name and JSON fields into a typed game::Action for one player, or into a text
 * saying why it cannot. resolveAction() runs a short-lived Resolver, whose build() picks the
 * payload by action type and calls helpers that read fields or look names up in the match and its
 * rules. A helper gives up by throwing Unresolved, which resolveAction() turns into the returned
 * reason. The match is held const, so resolving only reads it.
 */
#include "engine/match/action_resolution.h"

#include <optional>

#include "common/text.h"
#include "engine/game/actions/action_names.h"
#include "engine/game/game.h"

namespace veldrun::match {

using game::Action;
using game::ActionTile;
using game::ActionType;
using Json = nlohmann::json;

namespace {

// A failed resolution: the reason travels up as the result.
struct Unresolved {
  std::string reason;
};

// Holds references to the match and the fields, so both must outlive it; resolveAction() uses it
// only as a temporary within one call.
class Resolver {
 public:
  Resolver(const game::Game& game, game::PlayerIndex player, const Json& fields)
      : game_(game), player_(player), entry_(fields) {}

  // Starts from an empty payload and replaces it by type. The switch has no default, so a new
  // ActionType without a case here would go out with the empty payload.
  Action build() {
    const std::string name = text(entry_, "action");
    const std::optional<ActionType> type = game::actionTypeFromName(name);
    if (!type) fail("unknown action \"" + name + "\"");
    Action action{*type, player_, game::EmptyPayload{}};
    switch (*type) {
      case ActionType::NoAction:
      case ActionType::DropPlayer:
      case ActionType::ObserveGame:
      case ActionType::ResignGame:
        break;
      case ActionType::SelectUnits:
        action.payload = game::SelectUnitsPayload{selection()};
        break;
      case ActionType::OrderUnits:
        action.payload = order();
        break;
      case ActionType::UpdateQueue:
        action.payload = queueUpdate();
        break;
      case ActionType::PlaceBuilding:
        action.payload = placement();
        break;
      case ActionType::SellObject:
      case ActionType::ToggleRepair:
      case ActionType::DetonateIvanBombs:
        action.payload = game::ObjectPayload{objectId()};
        break;
      case ActionType::ToggleAlliance:
        action.payload =
            game::ToggleAlliancePayload{static_cast<uint8_t>(integer("other", 0, 255)), flag("on", true)};
        break;
      case ActionType::ActivateSuperWeapon: {
        game::ActivateSuperWeaponPayload weapon{static_cast<uint16_t>(superWeapon()), tile("tile"),
                                                std::nullopt};
        if (entry_.contains("tile2")) weapon.tile2 = tile("tile2");
        action.payload = weapon;
        break;
      }
      case ActionType::DeactivateSuperWeapon:
        action.payload = game::DeactivateSuperWeaponPayload{superWeapon()};
        break;
      case ActionType::PingLocation:
        action.payload = game::PingLocationPayload{tile("tile")};
        break;
      case ActionType::DebugCommand: {
        game::DebugCommandPayload debug;
        debug.text = entry_.contains("text") ? text(entry_, "text") : std::string();
        // With "unit" the command becomes a debug text for that object; without it the payload
        // keeps its default command.
        if (entry_.contains("unit")) {
          debug.command = game::DebugCommandKind::SetUnitDebugText;
          debug.unitId = static_cast<uint32_t>(integer("unit", 0, UINT32_MAX));
        }
        action.payload = debug;
        break;
      }
    }
    return action;
  }

 private:
  // Marked noreturn so that helpers returning a value may end in a call to it, and code after a
  // failed check can rely on that check.
  [[noreturn]] static void fail(std::string reason) { throw Unresolved{std::move(reason)}; }

  // The presence check comes first because operator[] on a const JSON object must not be asked for
  // a missing key; the other readers keep the same order.
  static std::string text(const Json& json, const char* key) {
    if (!json.contains(key) || !json[key].is_string()) fail(std::string("\"") + key + "\" must be a text");
    return json[key].get<std::string>();
  }
  // Both bounds are inclusive and tested on 64 bits, before callers narrow the value: a quantity
  // of 70000, capped at 65535, fails instead of wrapping to 4464.
  int64_t integer(const char* key, int64_t low, int64_t high) const {
    if (!entry_.contains(key) || !entry_[key].is_number_integer())
      fail(std::string("\"") + key + "\" must be a whole number");
    const int64_t value = entry_[key].get<int64_t>();
    if (value < low || value > high) fail(std::string("\"") + key + "\" is out of range");
    return value;
  }
  // Only a missing field gives the fallback; one of another type, such as 1 or "true", fails.
  bool flag(const char* key, bool fallback) const {
    if (!entry_.contains(key)) return fallback;
    if (!entry_[key].is_boolean()) fail(std::string("\"") + key + "\" must be true or false");
    return entry_[key].get<bool>();
  }
  ActionTile tile(const char* key) const {
    // A missing key becomes null, which fails the array test below. The conditional makes a
    // temporary copy, and binding it to the reference keeps it alive.
    const Json& t = entry_.contains(key) ? entry_[key] : Json();
    if (!t.is_array() || t.size() != 2 || !t[0].is_number_integer() || !t[1].is_number_integer())
      fail(std::string("\"") + key + "\" must be [rx, ry]");
    const int64_t x = t[0].get<int64_t>(), y = t[1].get<int64_t>();
    if (x < 0 || y < 0 || x > 65535 || y > 65535) fail(std::string("\"") + key + "\" is out of range");
    return {static_cast<uint16_t>(x), static_cast<uint16_t>(y)};
  }

  const game::Player& player() const {
    const game::Player* p = game_.players().find(player_);
    if (!p) fail("no player " + std::to_string(player_));
    return *p;
  }

  // Explicit "ids" win: "types" and "all" are then not read, and the ids are not looked up in the
  // match. Otherwise the player's own objects are filtered, and an empty result is a valid
  // selection, not an error.
  std::vector<uint32_t> selection() const {
    std::vector<uint32_t> ids;
    if (entry_.contains("ids")) {
      if (!entry_["ids"].is_array()) fail("\"ids\" must be a list");
      for (const Json& id : entry_["ids"]) {
        if (!id.is_number_unsigned()) fail("\"ids\" must hold object ids");
        ids.push_back(id.get<uint32_t>());
      }
      return ids;
    }
    const bool all = flag("all", false);
    std::vector<std::string> types;
    if (entry_.contains("types")) {
      if (!entry_["types"].is_array()) fail("\"types\" must be a list of type names");
      for (const Json& type : entry_["types"]) {
        if (!type.is_string()) fail("\"types\" must be a list of type names");
        types.push_back(type.get<std::string>());
      }
    } else if (!all) {
      fail("SelectUnits needs \"ids\", \"types\" or \"all\"");
    }
    for (const game::Techno* techno : game_.getOwnedObjects(player())) {
      // The qualifier in text::equalsIgnoreCase finds the namespace, since lookup before :: passes
      // over the member function text().
      const bool wanted = all || std::any_of(types.begin(), types.end(), [&](const std::string& t) {
                            return text::equalsIgnoreCase(t, techno->name());
                          });
      // A matching name is not enough: technos that are not units stay out, even with "all".
      if (wanted && techno->isUnit()) ids.push_back(techno->id());
    }
    return ids;
  }

  uint32_t objectId() const {
    if (entry_.contains("id")) return static_cast<uint32_t>(integer("id", 0, UINT32_MAX));
    return targetObject("target");
  }

  // The first object (by id) of {"type", "owner"}.
  uint32_t targetObject(const char* key) const {
    const Json& target = entry_.contains(key) ? entry_[key] : Json();
    if (!target.is_object()) fail("needs \"id\" or \"target\": {\"type\", \"owner\"}");
    const std::string type = text(target, "type");
    const std::optional<int> owner = target.contains("owner") && target["owner"].is_number_integer()
                                         ? std::optional(target["owner"].get<int>())
                                         : std::nullopt;
    for (const auto& [id, object] : game_.objects().world()) {
      if (!text::equalsIgnoreCase(object->name(), type)) continue;
      // isTechno() must be asked before the cast. With an owner given, objects that are not
      // technos never match.
      if (owner && (!object->isTechno() || static_cast<const game::Techno*>(object)->owner != *owner))
        continue;
      return id;
    }
    fail("no object of type " + type + (owner ? " owned by player " + std::to_string(*owner) : ""));
  }

  game::OrderUnitsPayload order() const {
    game::OrderUnitsPayload order;
    const std::optional<int> orderType = game::orderTypeFromName(text(entry_, "order"));
    if (!orderType) fail("unknown order \"" + text(entry_, "order") + "\"");
    order.orderType = static_cast<uint8_t>(*orderType);
    if (entry_.contains("tile")) order.tile = tile("tile");
    if (entry_.contains("targetId"))
      order.targetId = static_cast<uint32_t>(integer("targetId", 0, UINT32_MAX));
    // Read after "targetId", so "target" wins when both are given.
    if (entry_.contains("target")) order.targetId = targetObject("target");
    // Id 0 counts as no target here. An order that names an object but no tile takes the object's
    // present tile; if the object is not found, the tile stays empty.
    if (order.targetId != 0 && !order.tile) {
      const game::GameObject* target = game_.findObject(order.targetId);
      if (target)
        order.tile =
            ActionTile{static_cast<uint16_t>(target->tile().rx), static_cast<uint16_t>(target->tile().ry)};
    }
    order.queued = flag("queue", false);
    return order;
  }

  // A techno type name as an index in its list, with the object kind.
  std::pair<uint32_t, game::ObjectType> technoType(const std::string& name) const {
    // Each registry gives its own index, so an index means nothing without its kind. A name
    // present in several lists resolves to the first in the order below.
    const rules::Rules& rules = game_.rules();
    const std::pair<const rules::TypeRegistry*, game::ObjectType> lists[] = {
        {&rules.buildingTypes, game::ObjectType::Building},
        {&rules.infantryTypes, game::ObjectType::Infantry},
        {&rules.vehicleTypes, game::ObjectType::Vehicle},
        {&rules.aircraftTypes, game::ObjectType::Aircraft}};
    for (const auto& [registry, kind] : lists) {
      if (std::optional<int> index = registry->find(name)) return {static_cast<uint32_t>(*index), kind};
    }
    fail("\"" + name + "\" is no building, infantry, vehicle or aircraft type");
  }

  game::UpdateQueuePayload queueUpdate() const {
    game::UpdateQueuePayload queue;
    const std::optional<int> queueType = game::queueTypeFromName(text(entry_, "queue"));
    const std::optional<int> update = game::queueUpdateFromName(text(entry_, "update"));
    if (!queueType) fail("unknown queue \"" + text(entry_, "queue") + "\"");
    if (!update) fail("unknown queue update \"" + text(entry_, "update") + "\"");
    queue.queueType = static_cast<uint8_t>(*queueType);
    queue.update = static_cast<game::QueueUpdate>(*update);
    // "quantity" counts only together with "item" and is 1 when left out; without an item the type
    // fields keep their defaults.
    if (entry_.contains("item")) {
      const auto [index, kind] = technoType(text(entry_, "item"));
      queue.typeIndex = index;
      queue.objectType = static_cast<uint8_t>(kind);
      queue.quantity = static_cast<uint16_t>(entry_.contains("quantity") ? integer("quantity", 0, 65535) : 1);
    }
    return queue;
  }

  game::PlaceBuildingPayload placement() const {
    const auto [index, kind] = technoType(text(entry_, "building"));
    // The payload carries the index but no kind, so the index of an infantry type let through here
    // could not be told from a building's.
    if (kind != game::ObjectType::Building) fail("\"building\" must name a building type");
    if (entry_.contains("near"))
      fail("\"near\" is resolved once building placement is part of the simulation");
    return {index, tile("tile")};
  }

  uint32_t superWeapon() const {
    const std::string name = text(entry_, "weapon");
    const std::optional<int> index = game_.rules().superWeaponTypes.find(name);
    if (!index) fail("unknown super weapon \"" + name + "\"");
    return static_cast<uint32_t>(*index);
  }

  const game::Game& game_;
  game::PlayerIndex player_;
  const Json& entry_;
};

}  // namespace

std::variant<Action, std::string> resolveAction(const game::Game& game, game::PlayerIndex player,
                                                const Json& fields) {
  try {
    // Only Unresolved becomes a reason; other exceptions pass on to the caller.
    return Resolver(game, player, fields).build();
  } catch (const Unresolved& unresolved) {
    return unresolved.reason;
  }
}

}  // namespace veldrun::match
