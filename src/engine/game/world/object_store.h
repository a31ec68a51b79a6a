// Every object of the match that is not yet disposed, the subset in the
// world (by id), and the updatable ones in the order they arrived. Disposed
// objects are kept until the end of the tick, so code still holding one in
// the middle of a tick never reads freed memory.
#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/game/world/game_object.h"

namespace veldrun::game {

// Ids in insertion order; lookup through a hash index that is never iterated.
class InsertionOrderedIds {
 public:
  bool insert(ObjectId id);
  bool erase(ObjectId id);
  bool contains(ObjectId id) const { return positions_.contains(id); }
  size_t size() const { return positions_.size(); }
  // The ids in order, into `out` (which is cleared first).
  void copyTo(std::vector<ObjectId>& out) const;

 private:
  void compact();

  std::vector<ObjectId> order_;  // kNoObject marks a removed entry
  std::unordered_map<ObjectId, size_t> positions_;
  size_t removed_ = 0;
};

class ObjectStore {
 public:
  GameObject& adopt(std::unique_ptr<GameObject> object);
  // An object not yet disposed, or null.
  GameObject* find(ObjectId id) const;
  // Every such object, by id.
  const std::map<ObjectId, std::unique_ptr<GameObject>>& all() const { return objects_; }

  // Throws Error "Trying to add an already existing object" / "Trying to remove non-existent object".
  void addToWorld(GameObject& object);
  void removeFromWorld(GameObject& object);
  // The objects in the world, by id.
  const std::map<ObjectId, GameObject*>& world() const { return world_; }

  InsertionOrderedIds& updatable() { return updatable_; }

  // Takes the object out of the store; it is freed by releaseDisposed.
  void dispose(GameObject& object);
  void releaseDisposed();

 private:
  std::map<ObjectId, std::unique_ptr<GameObject>> objects_;
  std::map<ObjectId, GameObject*> world_;
  InsertionOrderedIds updatable_;
  std::vector<std::unique_ptr<GameObject>> disposed_;
};

}  // namespace veldrun::game
