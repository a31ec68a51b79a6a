// An object's ordered trait list: hooks run in list order, and which traits
// implement which hook is cached until the list changes.
#pragma once

#include <memory>
#include <vector>

#include "engine/game/world/hook_table.h"
#include "engine/game/world/object_trait.h"

namespace veldrun::game {

class TraitList {
 public:
  // At the end of the list.
  ObjectTrait& add(std::unique_ptr<ObjectTrait> trait);
  // At the front (the order-and-task trait, whose tasks run first).
  ObjectTrait& addFront(std::unique_ptr<ObjectTrait> trait);

  // The first trait of that class, or null.
  template <class T>
  T* find() const {
    for (ObjectTrait* trait : order_) {
      if (T* found = dynamic_cast<T*>(trait)) return found;
    }
    return nullptr;
  }
  const std::vector<ObjectTrait*>& all() const { return order_; }

  template <class H>
  HookRange<H> with() const {
    return hooks_.with<H>(order_);
  }

 private:
  std::vector<std::unique_ptr<ObjectTrait>> owned_;
  std::vector<ObjectTrait*> order_;
  HookTable<ObjectTrait> hooks_;
};

}  // namespace veldrun::game
