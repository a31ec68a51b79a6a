/*
 * Builds the kinds of game object from their rules and art, and names their state for the visitor.
 * Each visitCore() calls its base class first and then adds its own fields, so one chain serves
 * hashing, dumping, capture and restore. Values that follow from rules or art, such as the
 * foundation and bridge kind, are set at construction and not visited.
 */
#include "engine/game/world/game_object.h"

#include <algorithm>

#include "common/numbers.h"

namespace veldrun::game {

GameObject::GameObject(ObjectId id, ObjectType type, const rules::ObjectRules& rules,
                       const rules::ObjectArt* art, const MapTiles& tiles)
    : position(tiles), id_(id), type_(type), rules_(&rules), art_(art) {
  // The position reports back to this address, which brings each move to onPositionChange().
  position.setObserver(this);
}

GameObject::~GameObject() = default;

void GameObject::onPositionChange(TileCoords previousTile, bool tileChanged) {
  if (listener_) listener_->onObjectMoved(*this, previousTile, tileChanged);
}

void GameObject::visitCore(StateVisitor& v) {
  v.field("isSpawned", isSpawned);
  v.field("isDestroyed", isDestroyed);
  v.field("isDisposed", isDisposed);
  v.field("isCrashing", isCrashing);
  // The last argument is the highest value a restore accepts, so an enumerator added after Sink
  // needs this bound moved.
  v.enumField("deathType", deathType, DeathType::Sink);
}

// These rule values are copied into the object's own fields, which are visited as state and so can
// differ from the rules later.
Techno::Techno(ObjectId id, ObjectType type, const rules::TechnoRules& rules, const rules::ObjectArt* art,
               const MapTiles& tiles)
    : GameObject(id, type, rules, art, tiles),
      purchaseValue(rules.cost),
      explodes(rules.explodes),
      radarInvisible(rules.radarInvisible),
      crusher(rules.crusher),
      defaultToGuardArea(rules.defaultToGuardArea),
      technoRules_(&rules) {}

double Techno::sight() const {
  return std::min(MAX_SIGHT, technoRules_->sight);
}

void Techno::visitCore(StateVisitor& v) {
  GameObject::visitCore(v);
  v.field("owner", owner);
  v.field("purchaseValue", purchaseValue);
  v.field("explodes", explodes);
  v.field("radarInvisible", radarInvisible);
  v.field("crusher", crusher);
  v.field("defaultToGuardArea", defaultToGuardArea);
  v.field("guardMode", guardMode);
  v.optionalField("guardArea", guardArea);
  // Spelled out because limbo holds two fields, while optionalField() handles a value that is a
  // single field.
  if (v.present("limbo", limbo.has_value())) {
    // Needed when a restore finds limbo in the record but the object has none yet.
    if (!limbo) limbo.emplace();
    v.record("limbo", [&] {
      v.field("selected", limbo->selected);
      v.field("transport", limbo->transport);
    });
  } else {
    // Clears a limbo the object still had when the restored record has none.
    limbo.reset();
  }
}

namespace {

// Without art the default size applies; with art each side is raised to at least 1.
FoundationSize foundationOf(const rules::ObjectArt* art) {
  if (!art) return {};
  return {std::max(1, art->foundation.width), std::max(1, art->foundation.height)};
}

}  // namespace

Building::Building(ObjectId id, const rules::TechnoRules& rules, const rules::ObjectArt* art,
                   const MapTiles& tiles)
    : Techno(id, ObjectType::Building, rules, art, tiles), foundation_(foundationOf(art)) {
  // The centre offset is half the foundation in leptons: 2 by 3 tiles give (256, 384).
  position.setCenterOffset(
      {foundation_.width * LEPTONS_PER_TILE / 2.0, foundation_.height * LEPTONS_PER_TILE / 2.0});
}

void Building::visitCore(StateVisitor& v) {
  Techno::visitCore(v);
  v.enumField("buildStatus", buildStatus, BuildStatus::BuildDown);
  v.field("centerTile", centerTile);
  v.field("direction", direction);
  v.field("poweredOn", poweredOn);
}

void Unit::visitCore(StateVisitor& v) {
  Techno::visitCore(v);
  v.field("direction", direction);
  v.field("onBridge", onBridge);
  v.enumField("zone", zone, ZoneType::Water);
}

void Infantry::visitCore(StateVisitor& v) {
  Unit::visitCore(v);
  v.enumField("stance", stance, InfantryStance::Cheer);
  v.field("isFiring", isFiring);
  v.field("isPanicked", isPanicked);
  v.enumField("infDeathType", infDeathType, rules::InfDeath::Brute);
}

// A vehicle that is not naval always counts as a sinker. A naval one must be no underwater type
// and weigh at least the threshold, so a weight equal to it qualifies.
Vehicle::Vehicle(ObjectId id, const rules::TechnoRules& rules, const rules::ObjectArt* art,
                 const MapTiles& tiles, double shipSinkingWeight)
    : Unit(id, ObjectType::Vehicle, rules, art, tiles),
      isSinker(!rules.naval || (!rules.underwater && rules.weight >= shipSinkingWeight)) {
  if (rules.naval) zone = ZoneType::Water;
}

void Vehicle::visitCore(StateVisitor& v) {
  Unit::visitCore(v);
  v.field("turretNo", turretNo);
  // Set in the constructor from the rules but visited all the same, so a restore replaces the
  // computed value.
  v.field("isSinker", isSinker);
  v.field("spinVelocity", spinVelocity);
}

void Aircraft::visitCore(StateVisitor& v) {
  Unit::visitCore(v);
  v.field("pitch", pitch);
  v.field("roll", roll);
}

Overlay::Overlay(ObjectId id, const rules::OverlayRules& rules, const rules::ObjectArt* art,
                 const MapTiles& tiles)
    : GameObject(id, ObjectType::Overlay, rules, art, tiles),
      overlayRules_(&rules),
      bridgeKind_(bridgeKindOf(rules.name)) {}

// A bridge piece spans three tiles across its run: one along X is 1 wide and 3 high, the other way
// 3 by 1. Other overlays get the default size.
FoundationSize Overlay::foundation() const {
  if (!isBridge()) return {};
  return bridgeAlongX ? FoundationSize{1, 3} : FoundationSize{3, 1};
}

// bridgeAlongX has to be captured because foundation() depends on it.
void Overlay::visitCore(StateVisitor& v) {
  GameObject::visitCore(v);
  v.field("overlayId", overlayId);
  v.field("value", value);
  v.field("bridgeAlongX", bridgeAlongX);
}

// The rules' sizes are converted to int and then raised to at least 1, so a zero or negative size
// still covers one tile.
Smudge::Smudge(ObjectId id, const rules::SmudgeRules& rules, const rules::ObjectArt* art,
               const MapTiles& tiles)
    : GameObject(id, ObjectType::Smudge, rules, art, tiles),
      foundation_{std::max(1, num::saturatingCast<int>(rules.width)),
                  std::max(1, num::saturatingCast<int>(rules.height))} {}

}  // namespace veldrun::game
