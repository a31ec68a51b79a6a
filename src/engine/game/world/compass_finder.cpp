/*
 * Walks eight rays outward from a centre, keeping its place in members so that each call resumes
 * where the last one stopped.
 */
#include "engine/game/world/compass_finder.h"

#include <array>

namespace veldrun::game {

namespace {

constexpr std::array<TileCoords, 8> kCompass = {
    {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};

}  // namespace

const Tile* CompassFinder::next() {
  while (distance_ <= lastDistance_) {
    const TileCoords step = kCompass[static_cast<size_t>(direction_)];
    const TileCoords at{centre_.rx + step.rx * distance_, centre_.ry + step.ry * distance_};
    // Advance before the lookup, or returning a tile would leave the cursor on it and the next
    // call would repeat it.
    if (++direction_ == static_cast<int>(kCompass.size())) {
      direction_ = 0;
      ++distance_;
    }
    if (const Tile* tile = tiles_.get(at)) return tile;
  }
  return nullptr;
}

}  // namespace veldrun::game
