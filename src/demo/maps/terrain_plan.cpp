/*
 * Builds the ground of a demo map in a grid of plan cells and turns it into tile records. The
 * features write into shared cells; roads, lakes and hills also keep link bits or corner values,
 * from which tile pieces and ramps are worked out. The order of calls matters: addPlateau
 * overwrites whatever it covers, while the other features test the ground they find, so plateaus
 * come first and forests, which go by the treeOk flags, come last. At the end tiles() checks the
 * seams between cells and picks a tile for each one.
 */
#include "demo/maps/terrain_plan.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "demo/art/art_random.h"

namespace veldrun::demo {

namespace {

// Single bits, so that the roads meeting in a cell can be joined with |. A cell entered from −x
// and left towards +y holds 1 | 8 = 9, the turn at piece 3.
enum RoadLink : uint8_t { kMinusX = 1, kPlusX = 2, kMinusY = 4, kPlusY = 8 };

// Road pieces in the order of the road set: along x, along y, crossing,
// the turn from −x to +y and the turn from −y to +x.
int roadPiece(uint8_t links) {
  // The end of a road has one link and takes the straight piece of its axis. Three links, or a
  // turn such as −x with −y, give −1, and tiles() then throws.
  switch (links) {
    case kMinusX:
    case kPlusX:
    case kMinusX | kPlusX:
      return 0;
    case kMinusY:
    case kPlusY:
    case kMinusY | kPlusY:
      return 1;
    case kMinusX | kPlusX | kMinusY | kPlusY:
      return 2;
    case kMinusX | kPlusY:
      return 3;
    case kMinusY | kPlusX:
      return 4;
    default:
      return -1;
  }
}

// Shore pieces in the order of the shore set: straight coasts with the water
// towards (1,0), (0,1), (−1,0), (0,−1) and the four diagonals, then outer
// corners and inner corners towards (1,1), (−1,1), (−1,−1), (1,−1).
constexpr std::array<std::pair<int, int>, 4> kDiagonals = {{{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}};

int diagonalIndex(int dx, int dy) {
  for (size_t i = 0; i < kDiagonals.size(); ++i) {
    if (kDiagonals[i] == std::pair{dx, dy}) return static_cast<int>(i);
  }
  return -1;
}

// The corners' directions from the cell's centre: left, top, right, bottom.
constexpr std::array<std::pair<int, int>, 4> kCornerDirections = {{{-1, 1}, {-1, -1}, {1, -1}, {1, 1}}};

// Adds up the directions of the corners that stand out: the wet ones when one or two are wet, the
// dry one when three are. Water on the top corner alone gives (−1,−1), index 2 and so piece 10.
// Right and bottom add up to (2,0), piece 0; opposite corners cancel to (0,0) and match nothing.
int shorePiece(const std::array<bool, 4>& water) {
  const int count = static_cast<int>(std::count(water.begin(), water.end(), true));
  int sx = 0, sy = 0;
  for (size_t i = 0; i < 4; ++i) {
    if (water[i] == (count != 3)) {
      sx += kCornerDirections[i].first;
      sy += kCornerDirections[i].second;
    }
  }
  if (count == 1) return 8 + diagonalIndex(sx, sy);
  // The sum points at the dry corner, so it is negated to point at the water: a dry top corner
  // gives (−1,−1), turned into (1,1), index 0 and piece 12.
  if (count == 3) return 12 + diagonalIndex(-sx, -sy);
  if (count == 2) {
    constexpr std::array<std::pair<int, int>, 4> kAxes = {{{2, 0}, {0, 2}, {-2, 0}, {0, -2}}};
    for (size_t i = 0; i < kAxes.size(); ++i) {
      if (kAxes[i] == std::pair{sx, sy}) return static_cast<int>(i);
    }
  }
  return -1;  // a saddle: water on two opposite corners only
}

// The ramp type whose corner offsets (left, top, right, bottom) these are.
int rampOf(const std::array<int, 4>& relative) {
  for (int ramp = 0; ramp <= 20; ++ramp) {
    if (rampCorners(ramp) == relative) return ramp;
  }
  return -1;
}

// The last step that starts at or before the position wins, which is why `from` has to increase.
// Positions before the first step take its limit. The steps must not be empty; addPlateau checks
// that first.
int limitAt(const Plateau& plateau, int position) {
  int limit = plateau.steps.front().limit;
  for (const PlateauStep& step : plateau.steps) {
    if (position >= step.from) limit = step.limit;
  }
  return limit;
}

int chebyshev(MapPoint a, MapPoint b) {
  return std::max(std::abs(a.rx - b.rx), std::abs(a.ry - b.ry));
}

int squaredDistance(MapPoint a, MapPoint b) {
  return (a.rx - b.rx) * (a.rx - b.rx) + (a.ry - b.ry) * (a.ry - b.ry);
}

}  // namespace

TerrainPlan::TerrainPlan(MapGrid grid)
    : grid_(grid),
      cells_(static_cast<size_t>(grid.indexCount())),
      roadLinks_(static_cast<size_t>(grid.indexCount()), 0),
      waterCorners_(static_cast<size_t>(grid.indexCount()), 0),
      hillCorners_(static_cast<size_t>(grid.indexCount()), 0) {}

// Corners reach one step further than cells: the bottom corner of a cell is (rx + 1, ry + 1),
// which need not be a cell of the map. So the coordinate range is tested here and not contains().
size_t TerrainPlan::vertexIndex(MapPoint corner) const {
  const int last = grid_.width() + grid_.height() + 1;
  if (corner.rx < 0 || corner.ry < 0 || corner.rx > last || corner.ry > last)
    throw std::logic_error(fmt::format("The corner ({}, {}) lies outside the map", corner.rx, corner.ry));
  return static_cast<size_t>(grid_.indexOf(corner));
}

// A square that sticks out of the map is not open. treeOk is not looked at, so trees do not keep
// hills away.
bool TerrainPlan::isOpen(MapPoint cell, int margin) const {
  for (int ry = cell.ry - margin; ry <= cell.ry + margin; ++ry) {
    for (int rx = cell.rx - margin; rx <= cell.rx + margin; ++rx) {
      const MapPoint p{rx, ry};
      if (!contains(p)) return false;
      const PlanCell& c = at(p);
      if (c.ground != Ground::Clear || c.z != 0 || c.reserved) return false;
    }
  }
  return true;
}

void TerrainPlan::addPlateau(const Plateau& plateau) {
  if (plateau.steps.empty()) throw std::logic_error("A plateau needs at least one step");
  // With these two one loop serves both kinds of plateau: `across` leads away from the high
  // ground, `along` follows its edge. Cells are replaced whole, so reservations and earlier
  // features under the plateau are lost.
  auto along = [&](MapPoint c) { return plateau.left ? c.ry : c.rx; };
  auto across = [&](MapPoint c) { return plateau.left ? c.rx : c.ry; };
  // The slope needs one limit over its whole length; a later step would shift its levels sideways
  // from one row to the next.
  if (plateau.passFrom > 0 && limitAt(plateau, plateau.passFrom) != plateau.steps.back().limit)
    throw std::logic_error("A plateau's pass must lie along its last step");
  for (MapPoint cell : grid_.cells()) {
    PlanCell& c = at(cell);
    const int limit = limitAt(plateau, along(cell));
    const int offset = across(cell) - limit;
    // With a limit of 10, cell 9 is high at level 4, cells 10 to 13 take the slope levels 3, 2, 1
    // and 0, and cell 14 stays as it was. The slope does not cut into another plateau's high
    // ground.
    if (offset < 0) {
      c = {Ground::High, kCliffHeight, 0, 0, false, true};
    } else if (plateau.passFrom > 0 && along(cell) >= plateau.passFrom && offset < kCliffHeight &&
               c.ground != Ground::High) {
      // One level down per cell, away from the high ground.
      c = {Ground::Slope, kCliffHeight - 1 - offset, plateau.left ? 3 : 4, 0, false, false};
    }
  }
  resolveCliffs();
}

void TerrainPlan::resolveCliffs() {
  // Cliffs stand on the low cells just in front of high ground. The loop asks for High and writes
  // Cliff, so the order of the cells does not matter. Existing cliffs are worked out again because
  // another plateau may change their piece. Roads and ore fields on a plateau no longer count as
  // High, so they have to come after the last plateau.
  auto high = [&](int rx, int ry) {
    const MapPoint p{rx, ry};
    return contains(p) && at(p).ground == Ground::High;
  };
  for (MapPoint cell : grid_.cells()) {
    PlanCell& c = at(cell);
    if (c.ground != Ground::Clear && c.ground != Ground::Cliff) continue;
    const bool west = high(cell.rx - 1, cell.ry), north = high(cell.rx, cell.ry - 1),
               corner = high(cell.rx - 1, cell.ry - 1);
    int piece = -1;
    // The diagonal neighbour is asked last: it matters only where neither side is high, at an
    // outer corner of the high ground.
    if (west && north) {
      piece = 2;
    } else if (west) {
      piece = 0;
    } else if (north) {
      piece = 1;
    } else if (corner) {
      piece = 3;
    }
    if (piece >= 0) c = {Ground::Cliff, 0, 0, piece, false, false};
  }
}

// Cells outside the map are not visited, so the circle may hang over the edge. A road may cross
// the area later, but one that is already there makes this throw.
void TerrainPlan::reserveArea(MapPoint centre, int radius) {
  for (MapPoint cell : grid_.cells()) {
    if (squaredDistance(cell, centre) > radius * radius) continue;
    PlanCell& c = at(cell);
    if (c.ground != Ground::Clear || c.z != 0)
      throw std::logic_error(
          fmt::format("The open area at ({}, {}) is not clear ground", centre.rx, centre.ry));
    c.reserved = true;
    c.treeOk = false;
  }
}

// Links add up over calls, so two roads that cross share the cell and 1 | 2 | 4 | 8 gives the
// crossing. z is left alone, so a road on high ground keeps its level of 4.
void TerrainPlan::setRoadLink(MapPoint cell, int link) {
  if (!contains(cell))
    throw std::logic_error(fmt::format("A road leaves the map at ({}, {})", cell.rx, cell.ry));
  PlanCell& c = at(cell);
  if (c.ground != Ground::Clear && c.ground != Ground::High && c.ground != Ground::Road)
    throw std::logic_error(fmt::format("A road crosses rough ground at ({}, {})", cell.rx, cell.ry));
  c.ground = Ground::Road;
  c.treeOk = false;
  roadLinks_[static_cast<size_t>(grid_.indexOf(cell))] |= static_cast<uint8_t>(link);
}

void TerrainPlan::addRoad(const std::vector<MapPoint>& points) {
  for (size_t i = 1; i < points.size(); ++i) {
    const MapPoint from = points[i - 1], to = points[i];
    const bool alongX = from.ry == to.ry && to.rx > from.rx;
    const bool alongY = from.rx == to.rx && to.ry > from.ry;
    if (!alongX && !alongY) throw std::logic_error("A road leg must run along +x or +y");
    const int length = alongX ? to.rx - from.rx : to.ry - from.ry;
    for (int step = 0; step <= length; ++step) {
      const MapPoint cell = alongX ? MapPoint{from.rx + step, from.ry} : MapPoint{from.rx, from.ry + step};
      // The corner cell belongs to two legs and collects one link from each: x then y gives −x and
      // +y, piece 3; y then x gives −y and +x, piece 4.
      if (step > 0) setRoadLink(cell, alongX ? kMinusX : kMinusY);
      if (step < length) setRoadLink(cell, alongX ? kPlusX : kPlusY);
    }
  }
  // Keep the roadside free of trees.
  for (MapPoint cell : grid_.cells()) {
    if (at(cell).ground != Ground::Road) continue;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const MapPoint n{cell.rx + dx, cell.ry + dy};
        if (contains(n)) at(n).treeOk = false;
      }
    }
  }
}

void TerrainPlan::addOreField(MapPoint centre, int radius, const std::vector<int>& overlayIds,
                              uint32_t seed) {
  // Cells skipped for their ground draw no random number, so a change to the ground under a field
  // also changes the pattern in the cells after it. `overlayIds` must hold at least one id.
  ArtRandom random(seed);
  for (MapPoint cell : grid_.cells()) {
    const int d2 = squaredDistance(cell, centre);
    if (d2 > radius * radius) continue;
    PlanCell& c = at(cell);
    if ((c.ground != Ground::Clear && c.ground != Ground::High) || c.reserved) continue;
    // Ragged edges: the outer ring is only partly covered.
    if (d2 > (radius - 1) * (radius - 1) && random.chance(500)) continue;
    c.ground = Ground::OreField;
    c.treeOk = false;
    // At radius 5 the centre starts from 11, a cell with d2 = 9 from 11 − 99 / 25 = 8 and the rim
    // from 0, before the random shift. The clamp catches shifts past either end; max keeps radius
    // 0 from dividing by zero.
    const int density = 11 - 11 * d2 / std::max(1, radius * radius) + random.range(-1, 1);
    overlays_.push_back({overlayIds[random.below(static_cast<uint32_t>(overlayIds.size()))],
                         std::clamp(density, 0, 11), cell.rx, cell.ry});
  }
}

void TerrainPlan::addLake(MapPoint centre, int radiusX, int radiusY) {
  auto open = [&](int rx, int ry) {
    const MapPoint p{rx, ry};
    return contains(p) && at(p).ground == Ground::Clear && at(p).z == 0 && !at(p).reserved;
  };
  // A corner may be water when all four cells around it are open ground.
  auto allowed = [&](int vx, int vy) {
    return open(vx - 1, vy - 1) && open(vx, vy - 1) && open(vx - 1, vy) && open(vx, vy);
  };
  auto water = [&](int vx, int vy) -> uint8_t& { return waterCorners_[vertexIndex({vx, vy})]; };
  for (int vy = centre.ry - radiusY; vy <= centre.ry + radiusY + 1; ++vy) {
    for (int vx = centre.rx - radiusX; vx <= centre.rx + radiusX + 1; ++vx) {
      // The ellipse equation multiplied out to stay in whole numbers, in 64 bits because the terms
      // grow with the fourth power of the radii. With radii 4 and 2 the right side is 64: the
      // corner at offset (3, 1) gives 36 + 16 = 52 and is water, (4, 1) gives 64 + 16 = 80 and is
      // not.
      const int64_t ex = static_cast<int64_t>(vx - centre.rx) * radiusY,
                    ey = static_cast<int64_t>(vy - centre.ry) * radiusX;
      const int64_t r = static_cast<int64_t>(radiusX) * radiusY;
      if (ex * ex + ey * ey <= r * r && allowed(vx, vy)) water(vx, vy) = 1;
    }
  }
  // Coasts cannot cross a cell diagonally: fill such saddles with water, or
  // drain them where filling is not allowed.
  for (bool changed = true; changed;) {
    // A fix alters corners shared with neighbouring cells and can make a new saddle there, so the
    // scan repeats until a pass finds none. The ground itself does not change before
    // resolveShores, so allowed() gives the same answers throughout.
    changed = false;
    for (int vy = centre.ry - radiusY - 1; vy <= centre.ry + radiusY + 1; ++vy) {
      for (int vx = centre.rx - radiusX - 1; vx <= centre.rx + radiusX + 1; ++vx) {
        uint8_t &left = water(vx, vy + 1), &top = water(vx, vy), &right = water(vx + 1, vy),
                &bottom = water(vx + 1, vy + 1);
        const bool saddle = (top && bottom && !left && !right) || (left && right && !top && !bottom);
        if (!saddle) continue;
        changed = true;
        if (!left && allowed(vx, vy + 1)) {
          left = 1;
        } else if (!right && allowed(vx + 1, vy)) {
          right = 1;
        } else if (!top && allowed(vx, vy)) {
          top = 1;
        } else if (!bottom && allowed(vx + 1, vy + 1)) {
          bottom = 1;
        } else {
          left = top = right = bottom = 0;
        }
      }
    }
  }
  resolveShores();
}

void TerrainPlan::resolveShores() {
  // The whole map is read again, so cells of earlier lakes come by a second time; that is why
  // Water and Shore pass the ground test below.
  for (MapPoint cell : grid_.cells()) {
    PlanCell& c = at(cell);
    const std::array<MapPoint, 4> vertices = {MapPoint{cell.rx, cell.ry + 1}, MapPoint{cell.rx, cell.ry},
                                              MapPoint{cell.rx + 1, cell.ry},
                                              MapPoint{cell.rx + 1, cell.ry + 1}};
    std::array<bool, 4> water{};
    int count = 0;
    for (size_t i = 0; i < 4; ++i) {
      water[i] = waterCorners_[vertexIndex(vertices[i])] != 0;
      count += water[i] ? 1 : 0;
    }
    if (count == 0) continue;
    if (c.ground != Ground::Clear && c.ground != Ground::Water && c.ground != Ground::Shore)
      throw std::logic_error(fmt::format("A lake reaches the feature at ({}, {})", cell.rx, cell.ry));
    c.treeOk = false;
    if (count == 4) {
      c.ground = Ground::Water;
      continue;
    }
    const int piece = shorePiece(water);
    if (piece < 0)
      throw std::logic_error(fmt::format("A coast crosses ({}, {}) diagonally", cell.rx, cell.ry));
    c.ground = Ground::Shore;
    c.tileIndex = piece;
  }
}

// Stops after 200 tries per hill, so a crowded map gets fewer hills than `count`, without an
// error. Corner heights are set before the cells are derived from them, so neighbouring cells
// agree on the corners they share.
void TerrainPlan::addHills(int count, int height, int radius, uint32_t seed) {
  ArtRandom random(seed);
  const std::vector<MapPoint> cells = grid_.cells();
  const int reach = radius + height;
  for (int placed = 0, tries = 0; placed < count && tries < count * 200; ++tries) {
    const MapPoint centre = cells[random.below(static_cast<uint32_t>(cells.size()))];
    if (!isOpen(centre, reach + 1)) continue;
    for (int vy = centre.ry - reach; vy <= centre.ry + reach + 1; ++vy) {
      for (int vx = centre.rx - reach; vx <= centre.rx + reach + 1; ++vx) {
        // Full height up to `radius`, then one level less per ring: height 2 and radius 1 give 2,
        // 2, 1, 0 at distances 0 to 3. Neighbouring corners therefore differ by one level at most.
        const int level = std::clamp(height - std::max(0, chebyshev({vx, vy}, centre) - radius), 0, height);
        int& corner = hillCorners_[vertexIndex({vx, vy})];
        corner = std::max(corner, level);
      }
    }
    ++placed;
    for (int ry = centre.ry - reach - 1; ry <= centre.ry + reach + 1; ++ry) {
      for (int rx = centre.rx - reach - 1; rx <= centre.rx + reach + 1; ++rx) {
        const MapPoint cell{rx, ry};
        const std::array<int, 4> c = {
            hillCorners_[vertexIndex({rx, ry + 1})], hillCorners_[vertexIndex({rx, ry})],
            hillCorners_[vertexIndex({rx + 1, ry})], hillCorners_[vertexIndex({rx + 1, ry + 1})]};
        const int low = *std::min_element(c.begin(), c.end());
        const int high = *std::max_element(c.begin(), c.end());
        if (high == 0) continue;
        // z takes the lowest corner and the ramp the rest: corners 1, 1, 2, 2 become level 1 with
        // offsets 0, 0, 1, 1. A flat top has ramp 0 and may carry trees.
        const int ramp = rampOf({c[0] - low, c[1] - low, c[2] - low, c[3] - low});
        if (ramp < 0) throw std::logic_error(fmt::format("No ramp fits the hill at ({}, {})", rx, ry));
        at(cell) = {Ground::Hill, low, ramp, 0, false, ramp == 0};
      }
    }
  }
}

// A cluster counts as placed once its centre is suitable, however few trees come out. Clearing
// treeOk keeps a cell to one object, also between clusters. `kinds` must not be empty.
void TerrainPlan::addForests(int clusters, int radius, const std::vector<std::string>& kinds, uint32_t seed) {
  ArtRandom random(seed);
  const std::vector<MapPoint> cells = grid_.cells();
  for (int placed = 0, tries = 0; placed < clusters && tries < clusters * 100; ++tries) {
    const MapPoint centre = cells[random.below(static_cast<uint32_t>(cells.size()))];
    if (!contains(centre) || !at(centre).treeOk) continue;
    ++placed;
    for (int ry = centre.ry - radius; ry <= centre.ry + radius; ++ry) {
      for (int rx = centre.rx - radius; rx <= centre.rx + radius; ++rx) {
        const MapPoint cell{rx, ry};
        if (!contains(cell) || !at(cell).treeOk || at(cell).reserved) continue;
        const int d2 = squaredDistance(cell, centre);
        // The value falls from 650 in the centre to 650 − 450 * 16 / 17 = 227 at the rim of radius
        // 4. Cells past the radius drop out first, so it cannot become negative; the + 1 keeps
        // radius 0 from dividing by zero.
        if (d2 > radius * radius ||
            !random.chance(static_cast<uint32_t>(650 - 450 * d2 / (radius * radius + 1))))
          continue;
        at(cell).treeOk = false;
        terrainObjects_.emplace_back(cell, kinds[random.below(static_cast<uint32_t>(kinds.size()))]);
      }
    }
  }
}

std::array<int, 4> TerrainPlan::corners(MapPoint cell) const {
  const PlanCell& c = at(cell);
  std::array<int, 4> heights =
      rampCorners(c.ground == Ground::Slope || c.ground == Ground::Hill ? c.ramp : 0);
  for (int& h : heights) h += c.z;
  return heights;
}

void TerrainPlan::checkSeams() const {
  // Ground that drops towards the viewer (from a cell at −x or −y) must be
  // covered by a cliff face standing on the lower cell.
  for (MapPoint cell : grid_.cells()) {
    const std::array<int, 4> mine = corners(cell);
    struct Shared {
      int dx, dy;
      size_t mineA, theirsA, mineB, theirsB;
    };
    // Pairs the corners two cells have in common, numbered left 0, top 1, right 2, bottom 3:
    // towards −x, this cell's left is the other's bottom and its top the other's right. The
    // diagonal neighbour shares a single corner, so its pair stands there twice.
    constexpr Shared kShared[] = {{-1, 0, 0, 3, 1, 2}, {0, -1, 1, 0, 2, 3}, {-1, -1, 1, 3, 1, 3}};
    for (const Shared& s : kShared) {
      const MapPoint other{cell.rx + s.dx, cell.ry + s.dy};
      if (!contains(other)) continue;
      const std::array<int, 4> theirs = corners(other);
      const bool drop = theirs[s.theirsA] > mine[s.mineA] || theirs[s.theirsB] > mine[s.mineB];
      if (!drop) continue;
      // Levels are compared and not the kind of ground, so a road or ore field at the edge of a
      // plateau is still accepted above its cliff.
      const bool faced = at(cell).ground == Ground::Cliff && at(other).z - at(cell).z == kCliffHeight;
      if (!faced)
        throw std::logic_error(
            fmt::format("The ground drops without a cliff face at ({}, {})", cell.rx, cell.ry));
    }
  }
}

std::vector<MapTile> TerrainPlan::tiles(const TileCatalog& catalog) const {
  checkSeams();
  std::vector<MapTile> tiles;
  for (MapPoint cell : grid_.cells()) {
    const PlanCell& c = at(cell);
    int tile = catalog.tileNumber(kClearSet);
    switch (c.ground) {
      case Ground::Clear:
      case Ground::High:
        break;
      case Ground::Cliff:
        tile = catalog.tileNumber(kCliffSet, c.tileIndex);
        break;
      case Ground::Slope:
      case Ground::Hill:
        // The ramp set starts with type 1, as type 0 is flat and keeps the clear tile: ramp 3
        // takes piece 2.
        if (c.ramp > 0) tile = catalog.tileNumber(kRampSet, c.ramp - 1);
        break;
      case Ground::Water:
        tile = catalog.tileNumber(kWaterSet);
        break;
      case Ground::Shore:
        tile = catalog.tileNumber(kShoreSet, c.tileIndex);
        break;
      case Ground::Road: {
        // The piece is chosen this late because further roads may add links until the plan is
        // finished.
        const int piece = roadPiece(roadLinks_[static_cast<size_t>(grid_.indexOf(cell))]);
        if (piece < 0) throw std::logic_error(fmt::format("No road tile joins ({}, {})", cell.rx, cell.ry));
        tile = catalog.tileNumber(kRoadSet, piece);
        break;
      }
      case Ground::OreField:
        tile = catalog.tileNumber(kOreFieldSet);
        break;
    }
    tiles.push_back({grid_.dx(cell), grid_.dy(cell), cell.rx, cell.ry, c.z, tile, 0});
  }
  return tiles;
}

}  // namespace veldrun::demo
