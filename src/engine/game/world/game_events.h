// The game's event types, numbered from 0 in this order, and the payloads
// of the events raised so far. Events are delivered synchronously inside the
// call that raises them.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/game/world/hooks.h"

namespace veldrun::game {

// The numbers come from position alone, so inserting or moving an enumerator renumbers all those
// after it. Keep kGameEventTypeCount in step when adding one.
enum class GameEventType {
  Cheer,
  UnitDeployUndeploy,
  WeaponFire,
  ObjectDestroy,
  ObjectSpawn,
  ObjectUnspawn,
  ObjectMorph,
  ObjectLiftOff,
  ObjectLand,
  ObjectCrashing,
  ObjectDisguiseChange,
  ObjectCloakChange,
  ObjectAttacked,
  ShipSubmergeChange,
  BridgeRepair,
  BuildStatusChange,
  BuildingPlace,
  BuildingFailedPlace,
  ObjectSell,
  BuildingRepairFull,
  BuildingCapture,
  BuildingInfiltration,
  BuildingGarrison,
  BuildingEvacuate,
  BuildingRepairStart,
  UnitRepairStart,
  UnitRepairFinish,
  UnitRecycle,
  InflictDamage,
  HealthChange,
  WarheadDetonate,
  PlayerDefeated,
  PlayerResigned,
  PlayerDropped,
  DeployNotAllowed,
  PowerChange,
  PowerLow,
  PowerRestore,
  RadarOnOff,
  ObjectOwnerChange,
  RadarEvent,
  InsufficientFunds,
  RallyPointChange,
  PrimaryFactoryChange,
  FactoryProduceUnit,
  ObjectTeleport,
  AllianceChange,
  UnitPromote,
  EnterTransport,
  LeaveTransport,
  EnterObject,
  EnterTile,
  SuperWeaponReady,
  SuperWeaponActivate,
  LightningStormManifest,
  LightningStormCloud,
  CratePickup,
  PingLocation,
  StalemateDetect,
  TriggerSoundFx,
  TriggerStopSoundFx,
  TriggerEva,
  TriggerAnim,
  TriggerText,
  TimerExpire,
  AresBountyAward,
  AresSuperWeaponEffect,
  AresIvanBombAttach,
  AresFirestormWallStateChange,
  AresSuperWeaponMessage,
  PrismSupportBeam,
  ObjectDiscovered,
  HouseDiscovered,
  ObjectSelected,
  AresReverseEngineering,
  AresEmpStateChange,
  AresDriverKilled,
  AresSuperWeaponDeactivate,
  AresAbduction,
  AresSpotlightDiscovery,
  TriggerCameraTo,
  TriggerTalkBubble,
  TriggerParticleAnim,
  TriggerFlashCameo,
  AresProduceCash,
  AresPreferredTargetingCell,
};
// Set by hand, one more than the number of the last enumerator: AresPreferredTargetingCell is 85,
// so the count is 86.
inline constexpr size_t kGameEventTypeCount = 86;

std::string_view gameEventTypeName(GameEventType type);

// The common base that handlers receive by reference. It has no virtual functions, so `type` is
// what tells a handler which payload it may cast to.
struct GameEvent {
  explicit GameEvent(GameEventType eventType) : type(eventType) {}
  GameEventType type;
};

// The payload of one event type; `kType` lets typed subscribers find it.
template <GameEventType T>
struct EventOf : GameEvent {
  // EventBus::on<E>() subscribes with this value and then casts the event to E unchecked. An event
  // carrying this type must therefore really be the matching payload struct, not a bare GameEvent.
  static constexpr GameEventType kType = T;
  EventOf() : GameEvent(T) {}
};

// Declared without its definition, as the payload below holds just a pointer to it.
struct AllianceEntry;

// As in the other object payloads, the pointer is borrowed and starts null, so the raiser fills it
// in before raise().
struct ObjectSpawnEvent : EventOf<GameEventType::ObjectSpawn> {
  GameObject* gameObject = nullptr;
};
struct ObjectUnspawnEvent : EventOf<GameEventType::ObjectUnspawn> {
  GameObject* gameObject = nullptr;
};
struct ObjectDestroyEvent : EventOf<GameEventType::ObjectDestroy> {
  GameObject* target = nullptr;
  const AttackerInfo* attackerInfo = nullptr;  // may be null
  bool incidental = false;
};
struct ObjectOwnerChangeEvent : EventOf<GameEventType::ObjectOwnerChange> {
  GameObject* target = nullptr;
  // The payload names the former owner; it has no field for the new one.
  PlayerIndex prevOwner = kNoPlayer;
};
struct ObjectDiscoveredEvent : EventOf<GameEventType::ObjectDiscovered> {
  GameObject* target = nullptr;
  PlayerIndex player = kNoPlayer;
};
struct PlayerDefeatedEvent : EventOf<GameEventType::PlayerDefeated> {
  PlayerIndex target = kNoPlayer;
};
// Here `target` is a player, whereas in the object events the same name is a GameObject pointer.
struct PlayerResignedEvent : EventOf<GameEventType::PlayerResigned> {
  PlayerIndex target = kNoPlayer;
  bool assetsRedistributed = false;
};
struct PlayerDroppedEvent : EventOf<GameEventType::PlayerDropped> {
  PlayerIndex target = kNoPlayer;
  bool assetsRedistributed = false;
};
struct RadarOnOffEvent : EventOf<GameEventType::RadarOnOff> {
  PlayerIndex target = kNoPlayer;
  bool radarEnabled = false;
};
enum class AllianceChangeType { Requested, Formed, Broken };
// changeType starts as Formed, so raising a request or a break has to set it explicitly.
struct AllianceChangeEvent : EventOf<GameEventType::AllianceChange> {
  const AllianceEntry* alliance = nullptr;
  AllianceChangeType changeType = AllianceChangeType::Formed;
  PlayerIndex from = kNoPlayer;
};
struct PingLocationEvent : EventOf<GameEventType::PingLocation> {
  // Defaults to (0, 0), which is an ordinary coordinate value and not a mark for "no tile".
  TileCoords tile;
  PlayerIndex player = kNoPlayer;
};
// Carries no data, but the type is still needed so that on<StalemateDetectEvent>() has a kType to
// subscribe with.
struct StalemateDetectEvent : EventOf<GameEventType::StalemateDetect> {};
struct BuildingPlaceEvent : EventOf<GameEventType::BuildingPlace> {
  GameObject* target = nullptr;
};
struct FactoryProduceUnitEvent : EventOf<GameEventType::FactoryProduceUnit> {
  GameObject* target = nullptr;
};

}  // namespace veldrun::game
