// Comparing two state dumps: the first place they differ, named the way a
// reader finds it ("objects[id=57].health", "players[index=1].credits").
// Lists of records with an id (or a player index) are matched by it, other
// lists by position; a top-level "hash" is compared after everything else.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace veldrun::game {

struct StateDifference {
  std::string path;
  nlohmann::ordered_json a;  // null when absent on that side
  nlohmann::ordered_json b;
};

std::optional<StateDifference> firstDifference(const nlohmann::ordered_json& a,
                                               const nlohmann::ordered_json& b);

}  // namespace veldrun::game
