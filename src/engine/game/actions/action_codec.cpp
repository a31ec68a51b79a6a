/*
 * Converts the payload of an action to and from its little-endian bytes, and words actions for
 * people to read. encodePayload and Decoder mirror each other field by field, sharing carriesItem
 * and the count rules, so a change to one side's layout needs the same change on the other.
 * Decoding never trusts lengths or enum values: it returns either an Action or a RejectedAction
 * with the number and a reason. Neither the type nor the player is part of the payload; the type
 * travels beside it and the player is filled in later.
 */
#include "engine/game/actions/action_codec.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <optional>

#include "common/error.h"

namespace veldrun::game {

namespace {

// Appends fields low byte first, whatever the byte order of the machine. The wider writers are
// built from u8, so the layout is decided in one place.
class PayloadWriter {
 public:
  void u8(uint32_t v) { bytes_.push_back(static_cast<uint8_t>(v)); }
  void u16(uint32_t v) {
    u8(v & 0xFF);
    u8(v >> 8 & 0xFF);
  }
  void u32(uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  void tile(ActionTile t) {
    u16(t.x);
    u16(t.y);
  }
  // Text carries no length; the closing zero is what PayloadReader::text looks for.
  void text(const std::string& s) {
    for (char c : s) u8(static_cast<uint8_t>(c));
    u8(0);
  }
  // Moves the bytes out, so it is the last call on a writer.
  std::vector<uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

// Reads what is there; every read fails (nothing) past the end.
class PayloadReader {
 public:
  explicit PayloadReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  std::optional<uint32_t> u8() {
    if (at_ >= bytes_.size()) return std::nullopt;
    return bytes_[at_++];
  }
  std::optional<uint32_t> u16() {
    // The declarators are evaluated left to right, so the low byte is read first: 0x34, 0x12 gives
    // 0x1234. A failed read does not restore the position, so a caller has to give up on the
    // payload after one.
    auto lo = u8(), hi = u8();
    if (!lo || !hi) return std::nullopt;
    return *lo | *hi << 8;
  }
  std::optional<uint32_t> u32() {
    auto lo = u16(), hi = u16();
    if (!lo || !hi) return std::nullopt;
    return *lo | *hi << 16;
  }
  std::optional<ActionTile> tile() {
    auto x = u16(), y = u16();
    if (!x || !y) return std::nullopt;
    return ActionTile{static_cast<uint16_t>(*x), static_cast<uint16_t>(*y)};
  }
  std::optional<std::string> text() {
    std::string s;
    // Ends either at the zero, which is consumed but not stored, or when the bytes run out. A lone
    // zero gives an empty string, which differs from nothing.
    while (auto c = u8()) {
      if (*c == 0) return s;
      s.push_back(static_cast<char>(*c));
    }
    return std::nullopt;  // no terminating zero
  }
  bool done() const { return at_ == bytes_.size(); }
  size_t remaining() const { return bytes_.size() - at_; }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

// The order's field count from what it names.
uint32_t orderFieldCount(const OrderUnitsPayload& order) {
  // Fields go out in a fixed order, so the last one needed sets the count and those before it are
  // sent too. The tile counts as two, x and y, which is why 1 never occurs. A tile with target 7,
  // not queued, gives 4, and the queue flag is written as 0. Without a tile no later field is
  // sent, whatever else is set.
  if (!order.tile) return 0;
  if (order.bridgeMode) return 5;
  if (order.targetId != 0) return 4;
  if (order.queued) return 3;
  return 2;
}

// Shared by both directions, so they agree on when the item fields follow: Pause and Resume take 2
// bytes in all, the others 9.
bool carriesItem(QueueUpdate update) {
  return update == QueueUpdate::Add || update == QueueUpdate::Cancel || update == QueueUpdate::AddNext;
}

// Decodes one payload and is then used up, since `in` keeps its position. The fields are read in
// wire order into locals, checked, and passed to accept.
struct Decoder {
  PayloadReader in;
  ActionType type;

  DecodedAction reject(const std::string& reason) const {
    return RejectedAction{static_cast<int>(type), reason};
  }
  DecodedAction accept(ActionPayload payload) const {
    // Every successful decode ends here, so a payload that is longer than its fields is refused
    // for all types.
    if (!in.done()) return reject("trailing bytes");
    // The payload names no player, so kNoPlayer stands until the caller sets the real one.
    return Action{type, kNoPlayer, std::move(payload)};
  }

  DecodedAction decode() {
    switch (type) {
      case ActionType::NoAction:
      case ActionType::DropPlayer:
      case ActionType::ObserveGame:
      case ActionType::ResignGame:
        // These types have no fields, so accept lets them through only when the payload is empty.
        return accept(EmptyPayload{});
      case ActionType::SellObject:
      case ActionType::ToggleRepair:
      case ActionType::DetonateIvanBombs: {
        auto id = in.u32();
        return id ? accept(ObjectPayload{*id}) : reject("truncated");
      }
      case ActionType::PlaceBuilding: {
        auto index = in.u32();
        // Read even if the index failed; that does no harm, as a read past the end just fails
        // again and both are tested together.
        auto tile = in.tile();
        return index && tile ? accept(PlaceBuildingPayload{*index, *tile}) : reject("truncated");
      }
      case ActionType::SelectUnits: {
        // The ids have no count of their own; it follows from the length. 12 bytes are 3 ids,
        // while 10 bytes are refused.
        if (in.remaining() % 4 != 0) return reject("a length that is no whole number of ids");
        // Tested before the ids are read, so the list never grows past the limit, which is 512
        // bytes of payload.
        if (in.remaining() / 4 > kMaxSelectedUnits) return reject("more than 128 ids");
        SelectUnitsPayload select;
        while (auto id = in.u32()) select.ids.push_back(*id);
        return accept(std::move(select));
      }
      case ActionType::OrderUnits:
        return decodeOrder();
      case ActionType::UpdateQueue:
        return decodeQueue();
      case ActionType::ToggleAlliance: {
        auto other = in.u8(), toggle = in.u8();
        if (!other || !toggle) return reject("truncated");
        // Only 0 and 1 are accepted, so that a flag has one spelling on the wire.
        if (*toggle > 1) return reject("toggle not 0 or 1");
        return accept(ToggleAlliancePayload{static_cast<uint8_t>(*other), *toggle == 1});
      }
      case ActionType::ActivateSuperWeapon:
        return decodeSuperWeapon();
      case ActionType::PingLocation: {
        auto tile = in.tile();
        return tile ? accept(PingLocationPayload{*tile}) : reject("truncated");
      }
      case ActionType::DeactivateSuperWeapon: {
        auto index = in.u32();
        return index ? accept(DeactivateSuperWeaponPayload{*index}) : reject("truncated");
      }
      case ActionType::DebugCommand:
        return decodeDebug();
    }
    // The cases cover every enumerator, so this is reached only by a value outside them, such as a
    // new type not yet handled here.
    return reject("unknown action type");
  }

  DecodedAction decodeOrder() {
    OrderUnitsPayload order;
    auto orderType = in.u8(), count = in.u8();
    if (!orderType || !count) return reject("truncated");
    if (*orderType >= static_cast<uint32_t>(kOrderTypeCount)) return reject("unknown order type");
    // 0 means no fields and 2 a tile; 3 adds the queue flag, 4 the target and 5 the bridge mode. A
    // full order is therefore 12 bytes long.
    if (*count == 1 || *count > 5) return reject("field count " + std::to_string(*count));
    order.orderType = static_cast<uint8_t>(*orderType);
    // The tile is stored and tested in one step; an empty optional means that the bytes ran out.
    if (*count >= 2 && !(order.tile = in.tile())) return reject("truncated");
    if (*count >= 3) {
      auto queued = in.u8();
      // A missing flag and one above 1 share this reason; the bridge mode below is handled the
      // same way.
      if (!queued || *queued > 1) return reject("queue flag");
      order.queued = *queued == 1;
    }
    if (*count >= 4) {
      auto target = in.u32();
      if (!target) return reject("truncated");
      order.targetId = *target;
    }
    if (*count >= 5) {
      auto mode = in.u8();
      if (!mode || *mode > 2) return reject("bridge mode");
      order.bridgeMode = static_cast<BridgeMode>(*mode);
    }
    return accept(order);
  }

  DecodedAction decodeQueue() {
    UpdateQueuePayload queue;
    auto queueType = in.u8(), update = in.u8();
    if (!queueType || !update) return reject("truncated");
    if (*queueType >= static_cast<uint32_t>(kQueueTypeCount)) return reject("unknown queue type");
    // Compared with the last enumerator before the cast, so a new update placed after AddNext
    // needs this bound moved.
    if (*update > static_cast<uint32_t>(QueueUpdate::AddNext)) return reject("unknown queue update");
    queue.queueType = static_cast<uint8_t>(*queueType);
    queue.update = static_cast<QueueUpdate>(*update);
    // For Pause and Resume the item fields keep their zero defaults, and any bytes sent for them
    // are refused as trailing.
    if (carriesItem(queue.update)) {
      auto index = in.u32();
      auto objectType = in.u8();
      auto quantity = in.u16();
      if (!index || !objectType || !quantity) return reject("truncated");
      queue.typeIndex = *index;
      queue.objectType = static_cast<uint8_t>(*objectType);
      queue.quantity = static_cast<uint16_t>(*quantity);
    }
    return accept(queue);
  }

  DecodedAction decodeSuperWeapon() {
    ActivateSuperWeaponPayload weapon;
    auto index = in.u8();
    if (!index) return reject("truncated");
    // 255 is an escape: the real index follows in 16 bits. The bytes 255, 44, 1 give 300.
    if (*index == 255) {
      index = in.u16();
      if (!index) return reject("truncated");
    }
    weapon.weaponIndex = static_cast<uint16_t>(*index);
    auto count = in.u8();
    // Counts single coordinates, not tiles: 2 is one tile and 4 is two.
    if (!count || (*count != 2 && *count != 4)) return reject("coordinate count");
    auto tile = in.tile();
    if (!tile) return reject("truncated");
    weapon.tile = *tile;
    if (*count == 4 && !(weapon.tile2 = in.tile())) return reject("truncated");
    return accept(weapon);
  }

  DecodedAction decodeDebug() {
    DebugCommandPayload debug;
    auto command = in.u8();
    if (!command) return reject("truncated");
    // Refused before the cast, so debug.command holds a known kind from here on.
    if (*command > static_cast<uint32_t>(DebugCommandKind::SetUnitDebugText))
      return reject("Debug command " + std::to_string(*command) + " not implemented");
    debug.command = static_cast<DebugCommandKind>(*command);
    if (debug.command == DebugCommandKind::SetUnitDebugText) {
      auto unit = in.u32();
      if (!unit) return reject("truncated");
      debug.unitId = *unit;
    }
    // Read last, because it runs up to its zero; anything after that zero is refused by accept.
    auto text = in.text();
    if (!text) return reject("text without its end");
    debug.text = std::move(*text);
    return accept(std::move(debug));
  }
};

}  // namespace

// The payload must hold the alternative that belongs to the type, or std::get throws
// std::bad_variant_access. The result leaves out the type, which EncodedAction carries separately.
std::vector<uint8_t> encodePayload(const Action& action) {
  PayloadWriter out;
  switch (action.type) {
    case ActionType::NoAction:
    case ActionType::DropPlayer:
    case ActionType::ObserveGame:
    case ActionType::ResignGame:
      break;
    case ActionType::SellObject:
    case ActionType::ToggleRepair:
    case ActionType::DetonateIvanBombs:
      out.u32(action.as<ObjectPayload>().objectId);
      break;
    case ActionType::PlaceBuilding:
      out.u32(action.as<PlaceBuildingPayload>().buildingType);
      out.tile(action.as<PlaceBuildingPayload>().tile);
      break;
    case ActionType::SelectUnits: {
      const std::vector<uint32_t>& ids = action.as<SelectUnitsPayload>().ids;
      // Ids past the first 128 are left out, which keeps the payload within what the decoder
      // accepts.
      for (size_t i = 0; i < ids.size() && i < kMaxSelectedUnits; ++i) out.u32(ids[i]);
      break;
    }
    case ActionType::OrderUnits: {
      const auto& order = action.as<OrderUnitsPayload>();
      // The count also guards the optionals below: it is 2 or more only with a tile, and 5 only
      // with a bridge mode, so neither is dereferenced while empty.
      const uint32_t count = orderFieldCount(order);
      out.u8(order.orderType);
      out.u8(count);
      if (count >= 2) out.tile(*order.tile);
      if (count >= 3) out.u8(order.queued ? 1 : 0);
      if (count >= 4) out.u32(order.targetId);
      if (count >= 5) out.u8(static_cast<uint8_t>(*order.bridgeMode));
      break;
    }
    case ActionType::UpdateQueue: {
      const auto& queue = action.as<UpdateQueuePayload>();
      out.u8(queue.queueType);
      out.u8(static_cast<uint8_t>(queue.update));
      if (carriesItem(queue.update)) {
        out.u32(queue.typeIndex);
        out.u8(queue.objectType);
        out.u16(queue.quantity);
      }
      break;
    }
    case ActionType::ToggleAlliance:
      out.u8(action.as<ToggleAlliancePayload>().otherPlayer);
      out.u8(action.as<ToggleAlliancePayload>().on ? 1 : 0);
      break;
    case ActionType::ActivateSuperWeapon: {
      const auto& weapon = action.as<ActivateSuperWeaponPayload>();
      // 255 itself needs the long form too, because as a single byte it would be read as the
      // escape.
      if (weapon.weaponIndex > 254) {
        out.u8(255);
        out.u16(weapon.weaponIndex);
      } else {
        out.u8(weapon.weaponIndex);
      }
      out.u8(weapon.tile2 ? 4 : 2);
      out.tile(weapon.tile);
      if (weapon.tile2) out.tile(*weapon.tile2);
      break;
    }
    case ActionType::PingLocation:
      out.tile(action.as<PingLocationPayload>().tile);
      break;
    case ActionType::DeactivateSuperWeapon:
      out.u32(action.as<DeactivateSuperWeaponPayload>().weaponIndex);
      break;
    case ActionType::DebugCommand: {
      const auto& debug = action.as<DebugCommandPayload>();
      // Throws where the decoder would reject: here the bad value comes from the program, not from
      // the stream.
      if (debug.command > DebugCommandKind::SetUnitDebugText)
        throw Error("Debug command " + std::to_string(static_cast<int>(debug.command)) + " not implemented");
      out.u8(static_cast<uint8_t>(debug.command));
      if (debug.command == DebugCommandKind::SetUnitDebugText) out.u32(debug.unitId);
      out.text(debug.text);
      break;
    }
  }
  return out.take();
}

// The number is checked first, and an unknown one is returned unchanged in the rejection so that
// it can be reported. Bad bytes give a RejectedAction, not an exception.
DecodedAction decodeAction(int typeNumber, std::span<const uint8_t> payload) {
  const std::optional<ActionType> type = actionTypeFromNumber(typeNumber);
  if (!type)
    return RejectedAction{typeNumber, "No factory registered for action type " + std::to_string(typeNumber)};
  return Decoder{PayloadReader(payload), *type}.decode();
}

std::string describeAction(const Action& action) {
  auto tileText = [](ActionTile t) { return fmt::format("({}, {})", t.x, t.y); };
  switch (action.type) {
    case ActionType::PlaceBuilding:
      return fmt::format("Place building #{} at tile {}", action.as<PlaceBuildingPayload>().buildingType,
                         tileText(action.as<PlaceBuildingPayload>().tile));
    case ActionType::SellObject:
      return fmt::format("Sell object {}", action.as<ObjectPayload>().objectId);
    case ActionType::SelectUnits:
      return fmt::format("Select unit(s) [{}]", fmt::join(action.as<SelectUnitsPayload>().ids, ","));
    case ActionType::OrderUnits: {
      const auto& order = action.as<OrderUnitsPayload>();
      // Target 0 means none and prints as such. Order 3 on object 7 at tile 10,12, queued, reads
      // "Order #3 [obj: 7, tile: 10,12] (queue)".
      return fmt::format("Order #{} [obj: {}, tile: {}]{}", order.orderType,
                         order.targetId ? std::to_string(order.targetId) : "<none>",
                         order.tile ? fmt::format("{},{}", order.tile->x, order.tile->y) : "<none>",
                         order.queued ? " (queue)" : "");
    }
    case ActionType::ToggleAlliance:
      return fmt::format("Toggle alliance {} with {}", action.as<ToggleAlliancePayload>().on ? "on" : "off",
                         action.as<ToggleAlliancePayload>().otherPlayer);
    case ActionType::PingLocation:
      return "Ping location at tile " + tileText(action.as<PingLocationPayload>().tile);
    // Types without a wording of their own, such as UpdateQueue, show just their name, without
    // payload details.
    default:
      return std::string(actionTypeName(action.type));
  }
}

}  // namespace veldrun::game
