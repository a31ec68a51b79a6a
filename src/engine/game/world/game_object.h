// The objects of the world. Every object has an id from the match's one
// counter, its rules section, its art, a position and an ordered trait list;
// technos add an owner, buildings a foundation and build status, units a
// direction and zone. Objects refer to each other and to players only by id
// and index in anything that outlives a tick.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/game/state/state_visitor.h"
#include "engine/game/world/bridge_overlays.h"
#include "engine/game/world/hooks.h"
#include "engine/game/world/object_type.h"
#include "engine/game/world/position.h"
#include "engine/game/world/trait_list.h"
#include "engine/rules/art/art.h"
#include "engine/rules/objects/techno_rules.h"

namespace veldrun::game {

class HealthTrait;

enum class DeathType { None = 0, Normal, Demolish, Crush, Temporal, Sink };

// The cells an object covers, from its top-left tile.
struct FoundationSize {
  int width = 1;
  int height = 1;
};

// Told when an object's position changes while it is on the map.
class ObjectPositionListener {
 public:
  virtual ~ObjectPositionListener() = default;
  virtual void onObjectMoved(GameObject& object, TileCoords previousTile, bool tileChanged) = 0;
};

class GameObject : private PositionObserver {
 public:
  GameObject(ObjectId id, ObjectType type, const rules::ObjectRules& rules, const rules::ObjectArt* art,
             const MapTiles& tiles);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  ObjectId id() const { return id_; }
  ObjectType type() const { return type_; }
  const std::string& name() const { return rules_->name; }
  const rules::ObjectRules& rules() const { return *rules_; }
  const rules::ObjectArt* art() const { return art_; }
  const std::string& uiName() const { return rules_->uiName; }

  Position position;
  TraitList traits;
  TileCoords tile() const { return position.tile(); }
  double tileElevation() const { return position.tileElevation(); }
  virtual FoundationSize foundation() const { return {}; }

  bool isSpawned = false;
  bool isDestroyed = false;
  bool isDisposed = false;
  bool isCrashing = false;
  DeathType deathType = DeathType::None;
  // In the world (spawned, or rubble that stays on its tiles).
  bool inWorld = false;

  bool isBuilding() const { return type_ == ObjectType::Building; }
  bool isInfantry() const { return type_ == ObjectType::Infantry; }
  bool isVehicle() const { return type_ == ObjectType::Vehicle; }
  bool isAircraft() const { return type_ == ObjectType::Aircraft; }
  bool isOverlay() const { return type_ == ObjectType::Overlay; }
  bool isSmudge() const { return type_ == ObjectType::Smudge; }
  bool isTerrain() const { return type_ == ObjectType::Terrain; }
  bool isProjectile() const { return type_ == ObjectType::Projectile; }
  bool isDebris() const { return type_ == ObjectType::Debris; }
  bool isUnit() const { return isUnitType(type_); }
  bool isTechno() const { return isTechnoType(type_); }

  // The health trait, when the object has one.
  HealthTrait* health() const { return health_; }
  void setHealthTrait(HealthTrait* health) { health_ = health; }

  void setPositionListener(ObjectPositionListener* listener) { listener_ = listener; }

  // The object's own fields (kind-specific ones added by each class).
  virtual void visitCore(StateVisitor& v);

 private:
  void onPositionChange(TileCoords previousTile, bool tileChanged) override;

  ObjectId id_;
  ObjectType type_;
  const rules::ObjectRules* rules_;
  const rules::ObjectArt* art_;
  HealthTrait* health_ = nullptr;
  ObjectPositionListener* listener_ = nullptr;
};

// Where a techno off the map is kept (a transport, a factory).
struct LimboData {
  bool selected = false;  // in its owner's selection when it went
  ObjectId transport = kNoObject;
};

class Techno : public GameObject {
 public:
  Techno(ObjectId id, ObjectType type, const rules::TechnoRules& rules, const rules::ObjectArt* art,
         const MapTiles& tiles);

  const rules::TechnoRules& technoRules() const { return *technoRules_; }

  PlayerIndex owner = kNoPlayer;
  double purchaseValue = 0;
  bool explodes = false;
  bool radarInvisible = false;
  bool crusher = false;
  bool defaultToGuardArea = false;
  bool guardMode = false;
  std::optional<TileCoords> guardArea;
  std::optional<LimboData> limbo;

  // min(11, the rules' sight).
  double sight() const;

  void visitCore(StateVisitor& v) override;

 private:
  const rules::TechnoRules* technoRules_;
};

inline constexpr double MAX_SIGHT = 11;

enum class BuildStatus { BuildUp = 0, Ready = 1, BuildDown = 2 };

class Building : public Techno {
 public:
  Building(ObjectId id, const rules::TechnoRules& rules, const rules::ObjectArt* art, const MapTiles& tiles);

  BuildStatus buildStatus = BuildStatus::BuildUp;
  TileCoords centerTile;
  double direction = 0;
  bool poweredOn = true;

  FoundationSize foundation() const override { return foundation_; }
  // The tile of the foundation that counts as its centre, from the top-left.
  TileCoords foundationCenter() const { return {foundation_.width / 2, foundation_.height / 2}; }
  bool isWall() const { return technoRules().wall; }

  void visitCore(StateVisitor& v) override;

 private:
  FoundationSize foundation_;
};

class Unit : public Techno {
 public:
  using Techno::Techno;

  double direction = 0;  // degrees
  bool onBridge = false;
  ZoneType zone = ZoneType::Ground;

  void visitCore(StateVisitor& v) override;
};

enum class InfantryStance { None = 0, Guard, Prone, Deployed, Paradrop, Cheer };

class Infantry : public Unit {
 public:
  Infantry(ObjectId id, const rules::TechnoRules& rules, const rules::ObjectArt* art, const MapTiles& tiles)
      : Unit(id, ObjectType::Infantry, rules, art, tiles) {}

  InfantryStance stance = InfantryStance::None;
  bool isFiring = false;
  bool isPanicked = false;
  rules::InfDeath infDeathType = rules::InfDeath::None;

  void visitCore(StateVisitor& v) override;
};

class Vehicle : public Unit {
 public:
  Vehicle(ObjectId id, const rules::TechnoRules& rules, const rules::ObjectArt* art, const MapTiles& tiles,
          double shipSinkingWeight);

  int turretNo = 0;
  bool isSinker = false;
  double spinVelocity = 0;

  void visitCore(StateVisitor& v) override;
};

class Aircraft : public Unit {
 public:
  Aircraft(ObjectId id, const rules::TechnoRules& rules, const rules::ObjectArt* art, const MapTiles& tiles)
      : Unit(id, ObjectType::Aircraft, rules, art, tiles) {}

  double pitch = 0;
  double roll = 0;
  double yaw() const { return direction; }

  void visitCore(StateVisitor& v) override;
};

class Overlay : public GameObject {
 public:
  Overlay(ObjectId id, const rules::OverlayRules& rules, const rules::ObjectArt* art, const MapTiles& tiles);

  const rules::OverlayRules& overlayRules() const { return *overlayRules_; }
  int overlayId = 0;
  int value = 0;

  bool isTiberium() const { return overlayRules_->tiberium; }
  bool isWall() const { return overlayRules_->wall; }
  BridgeKind bridgeKind() const { return bridgeKind_; }
  // A bridge piece spans three tiles: along ry when it runs along rx, else along rx.
  bool bridgeAlongX = false;
  FoundationSize foundation() const override;
  bool isBridge() const { return bridgeKind_ != BridgeKind::None; }
  bool isHighBridge() const { return bridgeKind_ == BridgeKind::High; }
  bool isLowBridge() const { return bridgeKind_ == BridgeKind::Low; }

  void visitCore(StateVisitor& v) override;

 private:
  const rules::OverlayRules* overlayRules_;
  BridgeKind bridgeKind_;
};

class Terrain : public GameObject {
 public:
  Terrain(ObjectId id, const rules::TerrainRules& rules, const rules::ObjectArt* art, const MapTiles& tiles)
      : GameObject(id, ObjectType::Terrain, rules, art, tiles), terrainRules_(&rules) {}
  const rules::TerrainRules& terrainRules() const { return *terrainRules_; }

 private:
  const rules::TerrainRules* terrainRules_;
};

class Smudge : public GameObject {
 public:
  Smudge(ObjectId id, const rules::SmudgeRules& rules, const rules::ObjectArt* art, const MapTiles& tiles);
  FoundationSize foundation() const override { return foundation_; }

 private:
  FoundationSize foundation_;
};

}  // namespace veldrun::game
