/*
 * Owns the match's objects and tracks which are in the world and which are updatable. An object
 * enters through adopt, may join and leave the world, and ends in dispose, which parks it until
 * releaseDisposed frees it. Only objects_ and disposed_ own; the other containers hold pointers or
 * ids.
 */
#include "engine/game/world/object_store.h"

#include "common/error.h"

namespace veldrun::game {

bool InsertionOrderedIds::insert(ObjectId id) {
  if (!positions_.emplace(id, order_.size()).second) return false;
  order_.push_back(id);
  return true;
}

bool InsertionOrderedIds::erase(ObjectId id) {
  auto it = positions_.find(id);
  if (it == positions_.end()) return false;
  // Blanking the entry leaves the positions of all later ids valid.
  order_[it->second] = kNoObject;
  positions_.erase(it);
  // With 40 entries the 21st removal compacts; with 20 it waits for the 17th, so short lists are
  // not rebuilt over and over.
  if (++removed_ > order_.size() / 2 && removed_ > 16) compact();
  return true;
}

void InsertionOrderedIds::compact() {
  size_t kept = 0;
  for (ObjectId id : order_) {
    if (id == kNoObject) continue;
    positions_[id] = kept;
    order_[kept++] = id;
  }
  order_.resize(kept);
  removed_ = 0;
}

void InsertionOrderedIds::copyTo(std::vector<ObjectId>& out) const {
  out.clear();
  for (ObjectId id : order_) {
    if (id != kNoObject) out.push_back(id);
  }
}

GameObject& ObjectStore::adopt(std::unique_ptr<GameObject> object) {
  // Taken first, because the unique_ptr is empty after the move.
  GameObject& adopted = *object;
  if (!objects_.emplace(adopted.id(), std::move(object)).second)
    throw Error("Object id " + std::to_string(adopted.id()) + " is already in use");
  return adopted;
}

GameObject* ObjectStore::find(ObjectId id) const {
  auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : it->second.get();
}

void ObjectStore::addToWorld(GameObject& object) {
  if (!world_.emplace(object.id(), &object).second) throw Error("Trying to add an already existing object");
  object.inWorld = true;
}

void ObjectStore::removeFromWorld(GameObject& object) {
  if (world_.erase(object.id()) == 0) throw Error("Trying to remove non-existent object");
  object.inWorld = false;
}

void ObjectStore::dispose(GameObject& object) {
  auto it = objects_.find(object.id());
  if (it == objects_.end()) return;
  object.isDisposed = true;
  // Both must forget the object here, or they would still name it after it is freed.
  world_.erase(object.id());
  updatable_.erase(object.id());
  disposed_.push_back(std::move(it->second));
  objects_.erase(it);
}

void ObjectStore::releaseDisposed() {
  disposed_.clear();
}

}  // namespace veldrun::game
