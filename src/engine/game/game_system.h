// A system of the game: one piece of the simulation with its own state
// (the objects, the players, the shroud, the stalemate watch ...). A system
// is registered once, in game_systems.cpp, and that one entry gives it
// everything: its place in the tick (its step, then registration order
// within the step), its part of the sync hash, of the state dump and of
// capture and restore (all read from its visitState), and the game hooks
// it implements (hooks.h). Nothing else needs to know about it.
#pragma once

#include <string_view>

#include "engine/game/state/state_visitor.h"

namespace veldrun::game {

class Game;

// The steps of one tick, in the order they run.
enum class TickStep {
  Bots,          // the bots take their turn
  EndCheck,      // end conditions (at most once per second of game time)
  Objects,       // every updatable object runs its per-tick traits
  Extensions,    // extension services (infantry from death animations, animation damage)
  PlayerUpkeep,  // per-player upkeep: cheer cooldown, silo conversion
  GameTraits,    // the game-level traits
  Scripting,     // after the after-tick callbacks: triggers, countdown timer, particle damage
};

class GameSystem {
 public:
  virtual ~GameSystem() = default;

  // Its stable key in captures and dumps.
  virtual std::string_view stateKey() const = 0;
  virtual TickStep tickStep() const = 0;
  virtual void tick(Game& game) = 0;
  // Every field it holds; hashed, dumped, captured and restored from here.
  virtual void visitState(StateVisitor& v, Game& game) = 0;
};

}  // namespace veldrun::game
