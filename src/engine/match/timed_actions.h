// The actions of a headless match, each for a tick and a player: by name
// with fields ({"tick", "player", "action": "SelectUnits", "types": [...]})
// resolved against the match at that tick, or raw ({"tick", "player",
// "type": N, "hex": "..."}) handed to the decoder as a peer's bytes would
// be. Either way they enter the queue and go the one action path.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <vector>

#include "common/error.h"
#include "engine/game/actions/action_queue.h"

namespace veldrun::game {
class Game;
}

namespace veldrun::match {

VELDRUN_DEFINE_ERROR(ActionsFileError, Error, "Invalid actions file");

class TimedActions {
 public:
  TimedActions() = default;
  // Throws ActionsFileError for an entry without a tick, a player, or an
  // action name or raw type and hex bytes.
  static TimedActions fromJson(const nlohmann::json& list);
  size_t size() const { return entries_.size(); }

  // Queues this tick's actions (earlier ticks' too, if any were missed). An
  // action whose names do not resolve now is left out with a warning and
  // counted as rejected.
  void queueDue(int32_t tick, game::Game& game, game::ActionQueue& queue);

 private:
  struct Entry {
    int32_t tick = 0;
    int player = 0;
    nlohmann::json fields;
  };
  std::vector<Entry> entries_;  // by tick, in file order within a tick
  size_t next_ = 0;
};

}  // namespace veldrun::match
