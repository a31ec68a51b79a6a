/*
 * Holds a byte per shroud cell, with the type in the low three bits and flags above them, beside a
 * grid of ground levels built once from the tiles. Reveals around a cell are queued by cell, and
 * update writes them into the grid; revealing all, resetting, unrevealing, flagging and merging
 * act at once. Ground levels are not part of the saved state, so a restored grid must match the
 * size of the one built from the map.
 */
#include "engine/game/shroud/map_shroud.h"

#include <algorithm>
#include <cmath>

#include "common/error.h"
#include "engine/game/game_speed.h"

namespace veldrun::game {

namespace {

constexpr double kTemporaryRadius = 3;
constexpr int kTemporaryTicks = TEMPORARY_REVEAL_DURATION * BASE_TICKS_PER_SECOND;
// Cells this many levels above the viewer's elevation stay hidden.
constexpr double kHiddenAbove = 4;

ShroudType typeOf(uint8_t cell) {
  return static_cast<ShroudType>(cell & kShroudTypeMask);
}
void setType(uint8_t& cell, ShroudType type) {
  // Replaces the type and keeps the flags: a cell of 10 (flag 8, type 2) set to Unexplored becomes
  // 8.
  cell = static_cast<uint8_t>((cell & ~kShroudTypeMask) | static_cast<uint8_t>(type));
}

}  // namespace

MapShroud::MapShroud(const MapTiles& tiles) {
  int highest = 0;
  for (const Tile& tile : tiles.all()) highest = std::max(highest, tile.z);
  // Half the highest level, rounded up to even first: 5 gives 3. This is the largest shift
  // toShroudCoords subtracts for a tile of the map, so its coordinates do not go below zero.
  padding_ = (highest + highest % 2) / 2;
  width_ = tiles.width() + padding_;
  height_ = tiles.height() + padding_;
  cells_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
  elevation_.assign(cells_.size(), 0);
  for (const Tile& tile : tiles.all()) {
    const TileCoords at = toShroudCoords(tile.coords(), tile.z);
    if (!contains(at.rx, at.ry)) continue;
    const int level = tile.terrainType == TerrainType::Cliff && tile.z > 0 ? tile.z - 1 : tile.z;
    // Tiles of different heights can land on one cell; the highest level is kept for the
    // visibility test. The clamp makes it fit a byte.
    uint8_t& stored = elevation_[indexOf(at.rx, at.ry)];
    stored = static_cast<uint8_t>(std::max<int>(stored, std::clamp(level, 0, 255)));
  }
}

TileCoords MapShroud::toShroudCoords(TileCoords tile, int level) const {
  // Odd levels round up to even: level 3 shifts by 2, so with a padding of 3 tile (10, 7) lands on
  // (11, 8).
  const int raised = level + level % 2;
  return {tile.rx - raised / 2 + padding_, tile.ry - raised / 2 + padding_};
}

template <class F>
void MapShroud::forEachWithin(TileCoords centre, double radius, F&& f) {
  // The square around the centre is clipped to the grid, so callers can index cells without
  // checking bounds. A zero or negative radius still visits the centre cell.
  const int reach = static_cast<int>(std::ceil(std::max(0.0, radius)));
  const int x0 = std::max(0, centre.rx - reach), x1 = std::min(width_ - 1, centre.rx + reach);
  const int y0 = std::max(0, centre.ry - reach), y1 = std::min(height_ - 1, centre.ry + reach);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const int dx = x - centre.rx, dy = y - centre.ry;
      // The extra 1 rounds out the circle: radius 3 accepts squared distances up to 10, so offset
      // (3, 1) is inside and (3, 2), at 13, is not.
      if (dx * dx + dy * dy <= radius * radius + 1) f(x, y);
    }
  }
}

void MapShroud::revealAround(TileCoords cell, double radius, double elevation) {
  Request& request = requests_[cell];
  // Requests on one cell merge by taking each maximum separately: radius 5 at elevation 1 and
  // radius 2 at elevation 4 become radius 5 at elevation 4.
  request.elevation = std::max(request.elevation, elevation);
  request.radius = std::max(request.radius, radius);
}

void MapShroud::revealArea(TileCoords cell, int width, int height, double elevation) {
  // This case skips the queue and takes effect at once, whatever the cell, height or elevation.
  if (width < 0) {
    revealAll();
    return;
  }
  Request& request = requests_[cell];
  request.elevation = std::max(request.elevation, elevation);
  const std::pair<int, int> size{width, height};
  if (std::find(request.rects.begin(), request.rects.end(), size) == request.rects.end())
    request.rects.push_back(size);
}

void MapShroud::revealTemporarily(TileCoords cell) {
  // A repeated call restarts the countdown, and clearing the shown mark makes the next update mark
  // the cells again.
  temporary_[cell] = {kTemporaryTicks, false};
}

void MapShroud::applyRequest(TileCoords centre, const Request& request) {
  auto explore = [&](int x, int y) {
    uint8_t& cell = cells_[indexOf(x, y)];
    if (typeOf(cell) == ShroudType::Explored) return;
    // With a viewer at elevation 2, ground at level 5 is revealed and ground at level 6 stays
    // hidden.
    if (elevation_[indexOf(x, y)] >= request.elevation + kHiddenAbove) return;
    setType(cell, ShroudType::Explored);
  };
  // A request made only of rectangles has radius 0 and must skip this, since the circle walk would
  // still visit its centre.
  if (request.radius > 0) forEachWithin(centre, request.radius, explore);
  for (const auto& [w, h] : request.rects) {
    // The far edge is exclusive. Width 3 at rx 10 covers 9 to 11; width 4 covers 8 to 11, the
    // extra cell falling on the lower side.
    const int x0 = std::max(0, centre.rx - w / 2), y0 = std::max(0, centre.ry - h / 2);
    const int x1 = std::min(width_, centre.rx - w / 2 + w), y1 = std::min(height_, centre.ry - h / 2 + h);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) explore(x, y);
    }
  }
}

void MapShroud::update() {
  // Lasting reveals go first, so the temporary ones below find those cells already explored and
  // leave them alone.
  for (const auto& [centre, request] : requests_) applyRequest(centre, request);
  requests_.clear();
  for (auto it = temporary_.begin(); it != temporary_.end();) {
    TemporaryReveal& reveal = it->second;
    if (!reveal.shown) {
      reveal.shown = true;
      forEachWithin(it->first, kTemporaryRadius, [&](int x, int y) {
        uint8_t& cell = cells_[indexOf(x, y)];
        if (typeOf(cell) == ShroudType::Unexplored) setType(cell, ShroudType::TemporaryReveal);
      });
    }
    // The update that shows the area also counts: of 75 ticks, the first update shows it and the
    // 75th hides it again.
    if (--reveal.ticksLeft > 0) {
      ++it;
      continue;
    }
    forEachWithin(it->first, kTemporaryRadius, [&](int x, int y) {
      uint8_t& cell = cells_[indexOf(x, y)];
      // Cells explored in the meantime are no longer temporary and keep their type.
      if (typeOf(cell) == ShroudType::TemporaryReveal) setType(cell, ShroudType::Unexplored);
    });
    // Erasing yields the next entry, which is why the loop header does not advance the iterator.
    it = temporary_.erase(it);
  }
}

void MapShroud::unrevealAround(TileCoords cell, double radius) {
  forEachWithin(cell, radius, [&](int x, int y) {
    uint8_t& c = cells_[indexOf(x, y)];
    // Temporary cells are left to their own countdown. A request still queued for this area
    // explores it again at the next update.
    if (typeOf(c) == ShroudType::Explored) setType(c, ShroudType::Unexplored);
  });
}

void MapShroud::toggleFlagsAround(TileCoords cell, double radius, uint8_t flags, bool set) {
  // Type bits are stripped so that flags cannot change a cell's type: a value of 10 acts as 8.
  const uint8_t bits = static_cast<uint8_t>(flags & ~kShroudTypeMask);
  forEachWithin(cell, radius, [&](int x, int y) {
    uint8_t& c = cells_[indexOf(x, y)];
    c = set ? static_cast<uint8_t>(c | bits) : static_cast<uint8_t>(c & ~bits);
  });
}

void MapShroud::revealAll() {
  for (uint8_t& cell : cells_) setType(cell, ShroudType::Explored);
}

void MapShroud::reset() {
  for (uint8_t& cell : cells_) setType(cell, ShroudType::Unexplored);
}

void MapShroud::merge(const MapShroud& other) {
  if (other.width_ != width_ || other.height_ != height_) throw Error("Size mismatch");
  for (size_t i = 0; i < cells_.size(); ++i) {
    // The maximum works because the enum values rise with visibility. A cell of 9 (flag 8, type 1)
    // merged with 2 gives 10.
    const uint8_t type = std::max(cells_[i] & kShroudTypeMask, other.cells_[i] & kShroudTypeMask);
    const uint8_t flags = (cells_[i] | other.cells_[i]) & static_cast<uint8_t>(~kShroudTypeMask);
    cells_[i] = static_cast<uint8_t>(type | flags);
  }
}

ShroudType MapShroud::getShroudTypeByShroudCoords(TileCoords cell) const {
  // A position off the grid counts as unexplored, so isShrouded reports true there.
  return contains(cell.rx, cell.ry) ? typeOf(cells_[indexOf(cell.rx, cell.ry)]) : ShroudType::Unexplored;
}

ShroudType MapShroud::getShroudType(TileCoords tile, int level) const {
  return getShroudTypeByShroudCoords(toShroudCoords(tile, level));
}

bool MapShroud::isFlagged(TileCoords tile, int level, uint8_t flag) const {
  const TileCoords cell = toShroudCoords(tile, level);
  return contains(cell.rx, cell.ry) && (cells_[indexOf(cell.rx, cell.ry)] & flag) != 0;
}

bool MapShroud::isShrouded(const Tile& tile, int heightOffset) const {
  return getShroudType(tile.coords(), tile.z + heightOffset) == ShroudType::Unexplored;
}

void MapShroud::visitState(StateVisitor& v) {
  // Copies are visited instead of the members, so a restored size can be compared with the one
  // derived from the map.
  int32_t width = width_, height = height_, padding = padding_;
  v.field("width", width);
  v.field("height", height);
  v.field("padding", padding);
  if (v.restoring() && (width != width_ || height != height_ || padding != padding_)) v.fail("Size mismatch");
  v.bytes("cells", cells_);
  if (v.restoring()) {
    // Both grids are read with the same index, so their sizes must agree.
    if (cells_.size() != elevation_.size()) v.fail("Invalid map shroud tile value");
    for (uint8_t cell : cells_) {
      // Three bits can hold values up to 7, but the enum ends at 2.
      if ((cell & kShroudTypeMask) > static_cast<uint8_t>(ShroudType::Explored))
        v.fail("Invalid map shroud tile value");
    }
  }
  // Map keys cannot be changed in place, so entries pass through a vector and the map is rebuilt
  // from it after restoring.
  std::vector<std::pair<TileCoords, TemporaryReveal>> temporary(temporary_.begin(), temporary_.end());
  v.list("temporaryReveals", temporary, [&](std::pair<TileCoords, TemporaryReveal>& entry) {
    v.field("cell", entry.first);
    v.field("ticksLeft", entry.second.ticksLeft);
    v.field("shown", entry.second.shown);
    // update erases an entry when its count reaches zero, so a stored one has at least one tick
    // left.
    if (v.restoring() && (entry.second.ticksLeft <= 0 || entry.second.ticksLeft > kTemporaryTicks))
      v.fail("Invalid temporary shroud reveal");
  });
  std::vector<std::pair<TileCoords, Request>> requests(requests_.begin(), requests_.end());
  v.list("pendingReveals", requests, [&](std::pair<TileCoords, Request>& entry) {
    v.field("cell", entry.first);
    v.field("elevation", entry.second.elevation);
    v.field("radius", entry.second.radius);
    std::vector<std::pair<int, int>>& rects = entry.second.rects;
    v.list("rects", rects, [&](std::pair<int, int>& rect) {
      v.field("width", rect.first);
      v.field("height", rect.second);
    });
    // Written as a negated condition so that NaN, which fails every comparison, is refused too.
    if (v.restoring() && !(entry.second.radius >= 0 && std::isfinite(entry.second.radius)))
      v.fail("Invalid shroud invalidation");
  });
  if (v.restoring()) {
    temporary_ = {temporary.begin(), temporary.end()};
    requests_ = {requests.begin(), requests.end()};
  }
}

}  // namespace veldrun::game
