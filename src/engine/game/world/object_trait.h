// A piece of an object's behaviour. A trait takes part in hooks by
// implementing their interfaces (hooks.h), and describes all the state it
// holds in visitState, which the sync hash, the state dump and capture and
// restore all read.
#pragma once

#include <string_view>

#include "engine/game/state/state_visitor.h"

namespace veldrun::game {

class ObjectTrait {
 public:
  virtual ~ObjectTrait() = default;

  // Its stable key in captures and dumps.
  virtual std::string_view stateKey() const = 0;
  // Every field it holds; a trait that holds none says so with an empty body.
  virtual void visitState(StateVisitor& v) = 0;
};

}  // namespace veldrun::game
