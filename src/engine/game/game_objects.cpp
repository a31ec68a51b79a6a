// The life of objects: creation through the factory, spawning, limbo,
// destruction and changes of owner, with the hooks and events each raises.
#include <algorithm>

#include "common/error.h"
#include "engine/game/game.h"
#include "engine/game/world/health_trait.h"
#include "engine/game/world/object_factory.h"

namespace veldrun::game {

namespace {

std::string describe(const GameObject& object) {
  return object.name() + "#" + std::to_string(object.id());
}

// The tile a techno is found under in the quad tree (a building's centre).
TileCoords quadTreeTile(const GameObject& object) {
  // Adding and removing must use the same tile, so a building's centerTile may not change while it
  // is in the tree.
  return object.isBuilding() ? static_cast<const Building&>(object).centerTile : object.tile();
}

// Placing, removing and moving all ask this, so an object only gives up tiles it has taken.
bool occupiesTiles(const GameObject& object) {
  return !object.isProjectile() && !object.isDebris();
}

void dropFromSelection(Player& player, ObjectId id) {
  std::erase(player.selection, id);
}

}  // namespace

GameObject& Game::createObject(ObjectType type, std::string_view name) {
  // The counter moves only after makeObject returns, so a name that throws uses up no id.
  std::unique_ptr<GameObject> object = makeObject(type, name, nextObjectId_, *rules_, *art_, map_->tiles);
  ++nextObjectId_;
  return objects_.adopt(std::move(object));
}

Techno& Game::createUnitForPlayer(const rules::TechnoRules& rules, Player& player) {
  const ObjectType type = objectTypeOf(rules.type);
  // Tested before creation, so a refused type leaves neither an object nor a used id behind.
  if (!isUnitType(type))
    throw Error("Attempted to create an invalid unit type \"" + std::string(objectTypeName(type)) + "\"");
  Techno& unit = static_cast<Techno&>(createObject(type, rules.name));
  unit.owner = player.index();
  player.addOwnedObject(type, unit.id());
  return unit;
}

GameObject& Game::getObjectById(ObjectId id) const {
  GameObject* object = objects_.find(id);
  // Stricter than findObject: an object that exists but is out of the world, such as a unit in
  // limbo, is refused here.
  if (!object || !object->inWorld) throw Error("Object with id " + std::to_string(id) + " doesn't exist");
  return *object;
}

std::vector<Techno*> Game::getOwnedObjects(const Player& player, bool includeLimbo) const {
  std::vector<Techno*> owned;
  for (const auto& [kind, ids] : player.ownedByType()) {
    for (ObjectId id : ids) {
      // Ids the store no longer finds are skipped. The cast relies on players owning only technos.
      auto* techno = static_cast<Techno*>(objects_.find(id));
      if (techno && (includeLimbo || !techno->limbo)) owned.push_back(techno);
    }
  }
  return owned;
}

void Game::placeOnMap(GameObject& object) {
  // The centre must be known before the quad tree insertion below, which files a building under
  // it.
  if (object.isBuilding()) {
    auto& building = static_cast<Building&>(object);
    building.centerTile = object.tile() + building.foundationCenter();
  }
  objects_.addToWorld(object);
  const bool ticks = object.isTechno() || object.isProjectile() || object.isDebris() ||
                     !object.traits.with<TickHook>().empty();
  // Technos, projectiles and debris are always updated, other kinds only with a TickHook trait. An
  // object placed without isSpawned gets its tiles but no updates.
  if (object.isSpawned && ticks) objects_.updatable().insert(object.id());
  if (object.isTechno()) map_->technosByTile.add(object, quadTreeTile(object));
  if (occupiesTiles(object)) map_->tileOccupation.occupyTileRange(object.tile(), object);
  if (object.isBuilding()) map_->tileOcclusion.addOccluder(static_cast<Building&>(object));
  // Attached last, so the setTile call in spawnObject is not handled as a move of an object that
  // is not on the map yet.
  object.setPositionListener(this);
}

// Undoes placeOnMap. It must run while the object still has the tile it was registered under,
// because the occupation and the quad tree entry are looked up by it.
void Game::takeOffMap(GameObject& object) {
  object.setPositionListener(nullptr);
  if (occupiesTiles(object)) map_->tileOccupation.unoccupyTileRange(object.tile(), object);
  if (object.isBuilding()) map_->tileOcclusion.removeOccluder(static_cast<Building&>(object));
  if (object.isTechno()) {
    map_->technosByTile.remove(object, quadTreeTile(object));
    if (Player* owner = players_.find(static_cast<Techno&>(object).owner))
      dropFromSelection(*owner, object.id());
  }
  objects_.removeFromWorld(object);
  objects_.updatable().erase(object.id());
}

// The position, the flag and the map entries are set before anyone is told, so hooks and listeners
// find the object in place. The object's own traits hear first, then the systems, then the event
// bus. A unit in limbo is refused because its limbo data would otherwise stay attached.
void Game::spawnObject(GameObject& object, TileCoords tile) {
  if (object.isTechno() && static_cast<Techno&>(object).limbo)
    throw Error("Object " + describe(object) +
                " is in limbo. Use unlimboObject instead or clear limboData first");
  object.position.setTile(tile);
  object.isSpawned = true;
  placeOnMap(object);
  for (SpawnHook& hook : object.traits.with<SpawnHook>()) hook.onSpawn(object, *this);
  for (SpawnHook& hook : systemsWith<SpawnHook>()) hook.onSpawn(object, *this);
  ObjectSpawnEvent event;
  event.gameObject = &object;
  events_.raise(event);
}

// Ends ownership as well as presence on the map, and the hooks run after the owner is cleared. A
// unit entering limbo must keep its owner, so limboObject calls takeOffMap and announceUnspawn
// directly instead.
void Game::unspawnObject(GameObject& object) {
  if (object.isTechno()) {
    auto& techno = static_cast<Techno&>(object);
    if (Player* owner = players_.find(techno.owner)) {
      owner->removeOwnedObject(object.type(), object.id(), object.name());
      techno.owner = kNoPlayer;
    }
  }
  takeOffMap(object);
  announceUnspawn(object);
}

void Game::announceUnspawn(GameObject& object) {
  object.isSpawned = false;
  for (UnspawnHook& hook : object.traits.with<UnspawnHook>()) hook.onUnspawn(object, *this);
  for (UnspawnHook& hook : systemsWith<UnspawnHook>()) hook.onUnspawn(object, *this);
  ObjectUnspawnEvent event;
  event.gameObject = &object;
  events_.raise(event);
}

void Game::limboObject(Techno& techno, LimboData limbo) {
  // Recorded first because takeOffMap drops the unit from its owner's selection; unlimboObject
  // uses the flag to select it again.
  if (Player* owner = players_.find(techno.owner)) {
    const auto& selection = owner->selection;
    limbo.selected = std::find(selection.begin(), selection.end(), techno.id()) != selection.end();
  }
  if (techno.inWorld) {
    takeOffMap(techno);
    announceUnspawn(techno);
  }
  // Set after the unspawn hooks, which therefore do not see it yet. A unit that was never in the
  // world, such as one just created, gets here without any hooks running.
  techno.limbo = limbo;
}

void Game::unlimboObject(Techno& techno, TileCoords tile, bool skipSelection) {
  if (!techno.limbo) throw Error("Object " + describe(techno) + " has no limboData attached");
  // Copied because the reset below is needed for spawnObject to accept the unit, while the
  // selected flag is still read afterwards.
  const LimboData limbo = *techno.limbo;
  techno.limbo.reset();
  spawnObject(techno, tile);
  Player* owner = players_.find(techno.owner);
  if (!skipSelection && limbo.selected && owner) owner->selection.push_back(techno.id());
}

void Game::destroyObject(GameObject& object, const AttackerInfo* attacker, bool total, bool incidental) {
  // Since isDestroyed is set before the hooks run, a hook that destroys the same object again
  // returns here and nothing is counted twice.
  if (object.isDestroyed || object.isDisposed) return;
  if (object.isTechno()) {
    auto& techno = static_cast<Techno&>(object);
    Player* owner = players_.find(techno.owner);
    Player* attackerPlayer = attacker ? players_.find(attacker->player) : nullptr;
    const size_t kind = static_cast<size_t>(object.type());
    // Any building counts as a kill, but a unit only if its owner is a combatant. Points need
    // more: the victim must be ownerless or belong to someone neither allied with the attacker nor
    // the attacker itself. Destroying an ally's building thus adds one kill and no points.
    if (attackerPlayer && (object.isBuilding() || (owner && owner->isCombatant()))) {
      ++attackerPlayer->unitsKilled[kind];
      if (attackerPlayer != owner &&
          (!owner || !alliances_.areAllied(attackerPlayer->index(), owner->index())))
        attackerPlayer->score += techno.technoRules().points;
    }
    if (owner && !owner->isNeutral) ++owner->unitsLost[kind];
  }
  object.isDestroyed = true;
  if (HealthTrait* health = object.health()) health->setHitPoints(0);
  // The owner is removed only further down, so these hooks and the destroy event can still read
  // whose object it was.
  for (DestroyHook& hook : object.traits.with<DestroyHook>()) hook.onDestroy(object, *this, attacker, total);
  for (DestroyHook& hook : systemsWith<DestroyHook>()) hook.onDestroy(object, *this, attacker, total);
  ObjectDestroyEvent destroyed;
  destroyed.target = &object;
  destroyed.attackerInfo = attacker;
  destroyed.incidental = incidental;
  events_.raise(destroyed);
  if (attacker) {
    const Player* attackerPlayer = players_.find(attacker->player);
    // Only human players who take part get the discovery event; AI, observers and the neutral
    // player do not.
    if (attackerPlayer && !attackerPlayer->isAi && !attackerPlayer->isObserver &&
        !attackerPlayer->isNeutral) {
      ObjectDiscoveredEvent discovered;
      discovered.target = &object;
      discovered.player = attacker->player;
      events_.raise(discovered);
    }
  }

  // A Temporal death leaves no rubble even where the rules ask for it, nor does a building that is
  // not spawned.
  const bool rubble = object.isBuilding() && object.isSpawned &&
                      static_cast<Building&>(object).technoRules().leaveRubble &&
                      object.deathType != DeathType::Temporal;
  // Rubble loses its owner, its updates and its occluder, but is neither taken out of the world
  // nor disposed, so its id can still be looked up. The isDestroyed flag keeps it from being
  // destroyed again.
  if (rubble) {
    auto& building = static_cast<Building&>(object);
    if (Player* owner = players_.find(building.owner)) {
      owner->removeOwnedObject(object.type(), object.id(), object.name());
      dropFromSelection(*owner, object.id());
      building.owner = kNoPlayer;
    }
    map_->tileOccupation.refresh(object.tile(), object);
    map_->tileOcclusion.removeOccluder(building);
    objects_.updatable().erase(object.id());
    announceUnspawn(object);
    return;  // the rubble stays in the world
  } else if (object.inWorld) {
    unspawnObject(object);
  } else if (object.isTechno()) {
    auto& techno = static_cast<Techno&>(object);
    // An owned techno outside the world must be in limbo; anything else means the bookkeeping is
    // broken, hence the throw. One without an owner is simply disposed.
    if (Player* owner = players_.find(techno.owner)) {
      if (!techno.limbo)
        throw Error("Object with ID \"" + std::to_string(object.id()) +
                    "\" should be in limbo but has no limboData");
      owner->removeOwnedObject(object.type(), object.id(), object.name());
      techno.owner = kNoPlayer;
    }
  }
  objects_.dispose(object);
}

void Game::changeObjectOwner(Techno& techno, Player& player) {
  // Saved before it is overwritten: the hooks run once the new owner is in place and learn the old
  // one from this value.
  const PlayerIndex previous = techno.owner;
  if (Player* from = players_.find(previous)) {
    from->removeOwnedObject(techno.type(), techno.id(), techno.name());
    dropFromSelection(*from, techno.id());
  }
  player.addOwnedObject(techno.type(), techno.id());
  techno.owner = player.index();
  // A first owner or an unchanged one is not announced. Passing the current owner still removes
  // and re-adds the object, which also deselects it.
  if (previous == kNoPlayer || previous == player.index()) return;
  for (OwnerChangeHook& hook : systemsWith<OwnerChangeHook>()) hook.onOwnerChange(techno, previous, *this);
  for (OwnerChangeHook& hook : techno.traits.with<OwnerChangeHook>())
    hook.onOwnerChange(techno, previous, *this);
  ObjectOwnerChangeEvent event;
  event.target = &techno;
  event.prevOwner = previous;
  events_.raise(event);
}

void Game::addObjectTrait(GameObject& object, std::unique_ptr<ObjectTrait> trait) {
  ObjectTrait& added = object.traits.add(std::move(trait));
  // An object already in the world may not have been updated until now, so a new TickHook has to
  // enlist it here; one outside is enlisted by placeOnMap.
  if (object.inWorld && !object.traits.with<TickHook>().empty()) objects_.updatable().insert(object.id());
  for (TraitAddedHook& hook : systemsWith<TraitAddedHook>()) hook.onTraitAdded(object, added, *this);
}

void Game::onObjectMoved(GameObject& object, TileCoords previousTile, bool tileChanged) {
  // Movement within a tile changes no map entry and calls no hooks.
  if (!tileChanged || !object.inWorld) return;
  if (occupiesTiles(object)) {
    // The object already reports its new tile, so the old entries can only be found through
    // previousTile.
    map_->tileOccupation.unoccupyTileRange(previousTile, object);
    map_->tileOccupation.occupyTileRange(object.tile(), object);
  }
  // Buildings are left out because the tree files them under centerTile, not tile().
  if (object.isTechno() && !object.isBuilding()) {
    map_->technosByTile.remove(object, previousTile);
    map_->technosByTile.add(object, object.tile());
  }
  for (TileChangeHook& hook : object.traits.with<TileChangeHook>())
    hook.onTileChange(object, previousTile, *this);
  for (TileChangeHook& hook : systemsWith<TileChangeHook>()) hook.onTileChange(object, previousTile, *this);
}

}  // namespace veldrun::game
