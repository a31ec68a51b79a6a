// Makes objects: the class for the kind, its rules and art records, the id
// it is given, and the traits every object of its kind starts with,
// attached in a fixed order (the order they tick in).
#pragma once

#include <memory>
#include <string_view>

#include "engine/game/world/game_object.h"
#include "engine/rules/art/art.h"
#include "engine/rules/rules.h"

namespace veldrun::game {

// Throws Error when the rules have no such object, or for a kind that is not made this way.
std::unique_ptr<GameObject> makeObject(ObjectType type, std::string_view name, ObjectId id,
                                       const rules::Rules& rules, rules::Art& art, const MapTiles& tiles);

}  // namespace veldrun::game
