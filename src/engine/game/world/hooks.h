// The hooks a trait (of an object, or of the game) takes part in by
// implementing the hook's interface. Object traits and game systems share
// the interfaces: a system's spawn hook hears every object spawn, an object
// trait's only its own object's. Each interface names its kind, which the
// hook tables cache by.
#pragma once

#include <cstdint>
#include <string>

#include "engine/game/world/coords.h"
#include "engine/game/world/object_type.h"

namespace veldrun::game {

class Game;
class GameObject;

using PlayerIndex = int;
inline constexpr PlayerIndex kNoPlayer = -1;

// Who dealt a blow: the attacking player and object, and the weapon.
struct AttackerInfo {
  PlayerIndex player = kNoPlayer;
  ObjectId object = kNoObject;
  std::string weapon;
};

enum class HookKind : uint8_t {
  Tick,
  Spawn,
  Unspawn,
  Destroy,
  OwnerChange,
  TileChange,
  TraitAdded,
  AllianceChange,
};
inline constexpr size_t kHookKindCount = 8;

// Per tick, in the object's trait order (object traits only; game systems
// tick in their step).
class TickHook {
 public:
  static constexpr HookKind kKind = HookKind::Tick;
  virtual ~TickHook() = default;
  virtual void onTick(GameObject& self, Game& game) = 0;
};

class SpawnHook {
 public:
  static constexpr HookKind kKind = HookKind::Spawn;
  virtual ~SpawnHook() = default;
  virtual void onSpawn(GameObject& object, Game& game) = 0;
};

class UnspawnHook {
 public:
  static constexpr HookKind kKind = HookKind::Unspawn;
  virtual ~UnspawnHook() = default;
  virtual void onUnspawn(GameObject& object, Game& game) = 0;
};

class DestroyHook {
 public:
  static constexpr HookKind kKind = HookKind::Destroy;
  virtual ~DestroyHook() = default;
  // `attacker` may be null; `total` kills passengers and would-be survivors too.
  virtual void onDestroy(GameObject& object, Game& game, const AttackerInfo* attacker, bool total) = 0;
};

class OwnerChangeHook {
 public:
  static constexpr HookKind kKind = HookKind::OwnerChange;
  virtual ~OwnerChangeHook() = default;
  virtual void onOwnerChange(GameObject& object, PlayerIndex previousOwner, Game& game) = 0;
};

class TileChangeHook {
 public:
  static constexpr HookKind kKind = HookKind::TileChange;
  virtual ~TileChangeHook() = default;
  virtual void onTileChange(GameObject& object, TileCoords previousTile, Game& game) = 0;
};

class ObjectTrait;
// Game systems only: a trait was added to an object.
class TraitAddedHook {
 public:
  static constexpr HookKind kKind = HookKind::TraitAdded;
  virtual ~TraitAddedHook() = default;
  virtual void onTraitAdded(GameObject& object, ObjectTrait& trait, Game& game) = 0;
};

struct AllianceEntry;
// Game systems only: an alliance was formed or broken.
class AllianceChangeHook {
 public:
  static constexpr HookKind kKind = HookKind::AllianceChange;
  virtual ~AllianceChangeHook() = default;
  virtual void onAllianceChange(const AllianceEntry& alliance, bool formed, Game& game) = 0;
};

}  // namespace veldrun::game
