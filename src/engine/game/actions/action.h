// Player actions: the only way players change the simulation. Each has a
// type, the acting player (set by whoever frames the stream) and a payload
// of plain, checked fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/game/world/hooks.h"

namespace veldrun::game {

enum class ActionType : uint8_t {
  NoAction = 0,
  DropPlayer,
  ObserveGame,
  ResignGame,
  DebugCommand,
  PlaceBuilding,
  SellObject,
  ToggleRepair,
  SelectUnits,
  OrderUnits,
  UpdateQueue,
  ToggleAlliance,
  ActivateSuperWeapon,
  PingLocation,
  DetonateIvanBombs,
  DeactivateSuperWeapon,
};
inline constexpr int kActionTypeCount = 16;

std::string_view actionTypeName(ActionType type);
std::optional<ActionType> actionTypeFromName(std::string_view name);
std::optional<ActionType> actionTypeFromNumber(int number);

// A tile as actions carry it: two unsigned 16-bit map coordinates.
struct ActionTile {
  uint16_t x = 0;
  uint16_t y = 0;
  friend bool operator==(const ActionTile&, const ActionTile&) = default;
};

struct EmptyPayload {
  friend bool operator==(const EmptyPayload&, const EmptyPayload&) = default;
};

// SellObject, ToggleRepair, DetonateIvanBombs.
struct ObjectPayload {
  uint32_t objectId = 0;
  friend bool operator==(const ObjectPayload&, const ObjectPayload&) = default;
};

struct PlaceBuildingPayload {
  uint32_t buildingType = 0;  // index in the building type list
  ActionTile tile;            // the normalised top-left tile
  friend bool operator==(const PlaceBuildingPayload&, const PlaceBuildingPayload&) = default;
};

inline constexpr size_t kMaxSelectedUnits = 128;
struct SelectUnitsPayload {
  std::vector<uint32_t> ids;  // at most 128
  friend bool operator==(const SelectUnitsPayload&, const SelectUnitsPayload&) = default;
};

inline constexpr int kOrderTypeCount = 20;
enum class BridgeMode : uint8_t { Auto = 0, Ground = 1, Bridge = 2 };
struct OrderUnitsPayload {
  uint8_t orderType = 0;  // OrderType 0..19
  std::optional<ActionTile> tile;
  bool queued = false;
  uint32_t targetId = 0;  // 0: none
  std::optional<BridgeMode> bridgeMode;
  friend bool operator==(const OrderUnitsPayload&, const OrderUnitsPayload&) = default;
};

enum class QueueUpdate : uint8_t { Add = 0, Cancel = 1, Pause = 2, Resume = 3, AddNext = 4 };
inline constexpr int kQueueTypeCount = 6;  // Structures, Armory, Infantry, Vehicles, Aircrafts, Ships
struct UpdateQueuePayload {
  uint8_t queueType = 0;
  QueueUpdate update = QueueUpdate::Add;
  // Add, Cancel and AddNext only:
  uint32_t typeIndex = 0;
  uint8_t objectType = 0;  // ObjectType of the item
  uint16_t quantity = 0;
  friend bool operator==(const UpdateQueuePayload&, const UpdateQueuePayload&) = default;
};

struct ToggleAlliancePayload {
  uint8_t otherPlayer = 0;
  bool on = false;
  friend bool operator==(const ToggleAlliancePayload&, const ToggleAlliancePayload&) = default;
};

struct ActivateSuperWeaponPayload {
  uint16_t weaponIndex = 0;
  ActionTile tile;
  std::optional<ActionTile> tile2;
  friend bool operator==(const ActivateSuperWeaponPayload&, const ActivateSuperWeaponPayload&) = default;
};

struct PingLocationPayload {
  ActionTile tile;
  friend bool operator==(const PingLocationPayload&, const PingLocationPayload&) = default;
};

struct DeactivateSuperWeaponPayload {
  uint32_t weaponIndex = 0;
  friend bool operator==(const DeactivateSuperWeaponPayload&, const DeactivateSuperWeaponPayload&) = default;
};

enum class DebugCommandKind : uint8_t { SetGlobalDebugText = 0, SetUnitDebugText = 1 };
struct DebugCommandPayload {
  DebugCommandKind command = DebugCommandKind::SetGlobalDebugText;
  uint32_t unitId = 0;  // SetUnitDebugText only
  std::string text;     // one byte per character; empty: no label
  friend bool operator==(const DebugCommandPayload&, const DebugCommandPayload&) = default;
};

using ActionPayload =
    std::variant<EmptyPayload, ObjectPayload, PlaceBuildingPayload, SelectUnitsPayload, OrderUnitsPayload,
                 UpdateQueuePayload, ToggleAlliancePayload, ActivateSuperWeaponPayload, PingLocationPayload,
                 DeactivateSuperWeaponPayload, DebugCommandPayload>;

struct Action {
  ActionType type = ActionType::NoAction;
  PlayerIndex player = kNoPlayer;
  ActionPayload payload;

  template <class P>
  const P& as() const {
    return std::get<P>(payload);
  }
  friend bool operator==(const Action&, const Action&) = default;
};

}  // namespace veldrun::game
