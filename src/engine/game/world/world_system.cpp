/*
 * Runs the per-tick hooks of objects and captures or restores their state. Capture and restore
 * share visitObject, so core, position and traits are read back in the order they were written. A
 * restore reconciles the store with the capture: objects leave the map, matching ones are updated
 * in place, missing ones are made, extra ones are disposed of, and only then are objects placed
 * again.
 */
#include "engine/game/world/world_system.h"

#include <set>

#include "engine/game/game.h"
#include "engine/game/world/health_trait.h"
#include "engine/game/world/object_factory.h"

namespace veldrun::game {

namespace {

// Captured: objects in the world, and owned ones waiting in limbo.
bool isCaptured(const GameObject& object) {
  if (object.inWorld) return true;
  return object.isTechno() && static_cast<const Techno&>(object).limbo.has_value();
}

void visitTraits(StateVisitor& v, GameObject& object) {
  const std::vector<ObjectTrait*>& traits = object.traits.all();
  const size_t count = v.beginList("traits", traits.size());
  if (v.restoring()) {
    // Each capture goes to the next trait with its key that has none yet.
    std::set<const ObjectTrait*> used;
    for (size_t i = 0; i < count; ++i) {
      v.beginItem();
      std::string key;
      v.field("key", key);
      ObjectTrait* target = nullptr;
      // Traits can share a key, so they are matched by order as well: the second capture with a
      // key goes to the second trait that has it. This relies on the traits standing in the same
      // order as at capture.
      for (ObjectTrait* trait : traits) {
        if (trait->stateKey() == key && !used.contains(trait)) {
          target = trait;
          break;
        }
      }
      if (!target) v.fail("no trait \"" + key + "\" on object " + std::to_string(object.id()));
      used.insert(target);
      target->visitState(v);
      v.endItem();
    }
  } else {
    for (ObjectTrait* trait : traits) {
      v.beginItem();
      std::string key(trait->stateKey());
      v.field("key", key);
      trait->visitState(v);
      v.endItem();
    }
  }
  v.endList();
}

}  // namespace

void WorldSystem::tick(Game& game) {
  // Ids are copied instead of pointers because a hook may remove objects, or add some, while the
  // loop runs; each id is looked up again just before use.
  game.objects_.updatable().copyTo(snapshot_);
  for (ObjectId id : snapshot_) {
    GameObject* object = game.objects_.find(id);
    if (!object || !object->isSpawned) continue;
    for (TickHook& hook : object->traits.with<TickHook>()) {
      hook.onTick(*object, game);
      // A hook may have taken its own object out of the world; its remaining hooks must not run
      // then.
      if (!object->isSpawned) break;
    }
  }
  snapshot_.clear();
}

void WorldSystem::visitObject(StateVisitor& v, GameObject& object) {
  object.visitCore(v);
  object.position.visitState(v);
  // Derived values follow from other state, so they are written for capture only and not read
  // back.
  if (!v.restoring()) {
    v.derived("z", object.position.tileRecord().z + object.tileElevation());
    if (const HealthTrait* health = object.health()) {
      v.derived("health", health->hitPoints());
      v.derived("maxHealth", health->maxHitPoints());
    }
  }
  visitTraits(v, object);
}

void WorldSystem::visitState(StateVisitor& v, Game& game) {
  if (v.restoring()) {
    restoreObjects(v, game);
    return;
  }
  std::vector<GameObject*> captured;
  for (const auto& [id, object] : game.objects_.all()) {
    if (isCaptured(*object)) captured.push_back(object.get());
  }
  v.beginList("objects", captured.size());
  for (GameObject* object : captured) {
    v.beginItem();
    // Copied into locals because field() takes a variable it can also write to when restoring.
    ObjectId id = object->id();
    std::string kind(objectTypeName(object->type()));
    std::string type = object->name();
    bool inWorld = object->inWorld;
    v.field("id", id);
    v.field("kind", kind);
    v.field("type", type);
    v.field("inWorld", inWorld);
    visitObject(v, *object);
    v.endItem();
  }
  v.endList();
}

// Field names and their order must mirror the capture branch of visitState.
void WorldSystem::restoreObjects(StateVisitor& v, Game& game) {
  ObjectStore& store = game.objects_;
  // Off the map first, so occupation follows the restored positions.
  for (const auto& [id, object] : store.all()) {
    if (object->inWorld) game.takeOffMap(*object);
  }
  std::set<ObjectId> restored;
  std::vector<GameObject*> toPlace;
  const size_t count = v.beginList("objects", 0);
  for (size_t i = 0; i < count; ++i) {
    v.beginItem();
    ObjectId id = kNoObject;
    std::string kind, type;
    bool inWorld = false;
    v.field("id", id);
    v.field("kind", kind);
    v.field("type", type);
    v.field("inWorld", inWorld);
    if (!restored.insert(id).second) v.fail("duplicate object id " + std::to_string(id));
    const std::optional<ObjectType> objectType = objectTypeFromName(kind);
    if (!objectType) v.fail("unknown object kind \"" + kind + "\"");
    GameObject* object = store.find(id);
    // An existing object is reused only if its kind and type still match; otherwise the state
    // would land in an object of another sort.
    if (object && (object->type() != *objectType || object->name() != type))
      v.fail("object " + std::to_string(id) + " identity changed");
    if (!object) {
      // Checked before makeObject, so an unknown type is reported with the object's id.
      if (!game.rules_->hasObject(type, *rulesObjectTypeOf(*objectType)))
        v.fail("object " + std::to_string(id) + " has unknown type \"" + type + "\"");
      object = &store.adopt(makeObject(*objectType, type, id, *game.rules_, *game.art_, game.map_->tiles));
    }
    visitObject(v, *object);
    // Placing waits until every position is restored and the absent objects are gone, so
    // occupation is built from the final set.
    if (inWorld) toPlace.push_back(object);
    v.endItem();
  }
  v.endList();
  // Collected first, because disposing would change the store while it is being walked.
  std::vector<GameObject*> absent;
  for (const auto& [id, object] : store.all()) {
    if (!restored.contains(id)) absent.push_back(object.get());
  }
  for (GameObject* object : absent) store.dispose(*object);
  for (GameObject* object : toPlace) game.placeOnMap(*object);
}

}  // namespace veldrun::game
