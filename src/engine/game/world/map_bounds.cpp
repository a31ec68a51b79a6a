/*
 * Tests display coordinates against the doubled rectangle, far edges excluded: x 3 with width 10
 * admits dx 6 to 25.
 */
#include "engine/game/world/map_bounds.h"

namespace veldrun::game {

bool MapBounds::isWithinBounds(const Tile& tile) const {
  if (tile.placeholder) return false;
  return tile.dx >= 2 * local_.x && tile.dx < 2 * (local_.x + local_.width) && tile.dy >= 2 * local_.y &&
         tile.dy < 2 * (local_.y + local_.height);
}

}  // namespace veldrun::game
