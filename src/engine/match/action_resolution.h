// Building an action from its name and fields as the command line gives
// them, against the match as it is now (a type name becomes its index, a
// target its object id, "types" the player's units of those types).
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <variant>

#include "engine/game/actions/action.h"

namespace veldrun::game {
class Game;
}

namespace veldrun::match {

// The action, or why it cannot be built now.
std::variant<game::Action, std::string> resolveAction(const game::Game& game, game::PlayerIndex player,
                                                      const nlohmann::json& fields);

}  // namespace veldrun::match
