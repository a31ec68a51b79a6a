// The map's own objects, placed when the world is made: terrain objects,
// overlays (with the bridge pieces moved onto their decks), smudges, then
// structures, vehicles, infantry and aircraft with their owners, health,
// direction and sub-cell. Anything that cannot be placed is skipped with a
// warning; a map never stops the match.
#pragma once

namespace veldrun::game {

class Game;

void placeMapObjects(Game& game);

}  // namespace veldrun::game
