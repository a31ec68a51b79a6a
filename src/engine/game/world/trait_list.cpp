/*
 * Adds traits to an object: owned_ keeps them alive, order_ sets their running order, and each
 * addition invalidates the cached hooks.
 */
#include "engine/game/world/trait_list.h"

namespace veldrun::game {

ObjectTrait& TraitList::add(std::unique_ptr<ObjectTrait> trait) {
  ObjectTrait& added = *trait;
  owned_.push_back(std::move(trait));
  order_.push_back(&added);
  hooks_.invalidate();
  return added;
}

ObjectTrait& TraitList::addFront(std::unique_ptr<ObjectTrait> trait) {
  ObjectTrait& added = *trait;
  owned_.push_back(std::move(trait));
  order_.insert(order_.begin(), &added);
  hooks_.invalidate();
  return added;
}

}  // namespace veldrun::game
