// A scenario placed at the start, after the map's own objects: credits per
// player and objects {"owner": P, "type": NAME, "tile": [rx, ry]} (a
// sandbox for checks and for modders).
#pragma once

#include <nlohmann/json.hpp>

#include "common/error.h"

namespace veldrun::game {
class Game;
}

namespace veldrun::match {

VELDRUN_DEFINE_ERROR(ScenarioError, Error, "Invalid scenario");

// Throws ScenarioError naming the entry that cannot be placed.
void applyScenario(game::Game& game, const nlohmann::json& scenario);

}  // namespace veldrun::match
