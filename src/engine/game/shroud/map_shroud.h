// One player's shroud: per shroud cell whether it is unexplored, revealed
// for a while, or explored, plus flag bits. Reveal requests are collected
// and applied once per tick; cells on much higher ground than the viewer
// stay hidden. The grid is offset by half the map's highest height, so
// raised cells fall on the cells they are drawn over.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/game/state/state_visitor.h"
#include "engine/game/world/map_tiles.h"

namespace veldrun::game {

enum class ShroudType : uint8_t { Unexplored = 0, TemporaryReveal = 1, Explored = 2 };
inline constexpr int SHROUD_TYPE_BITS = 3;
inline constexpr uint8_t kShroudTypeMask = (1u << SHROUD_TYPE_BITS) - 1;
inline constexpr uint8_t SHROUD_FLAG_DARKEN = 8;
inline constexpr int TEMPORARY_REVEAL_DURATION = 5;  // seconds
inline constexpr double OBJECT_REVEAL_RADIUS = 4.25;

class MapShroud {
 public:
  explicit MapShroud(const MapTiles& tiles);

  int width() const { return width_; }
  int height() const { return height_; }
  int padding() const { return padding_; }

  // The shroud cell of a map tile seen at `level` (its height plus any offset).
  TileCoords toShroudCoords(TileCoords tile, int level) const;
  static constexpr double kUnlimitedElevation = 1e9;

  void revealAround(TileCoords shroudCell, double radius, double elevation = kUnlimitedElevation);
  // A rectangle centred on the cell; a negative width reveals everything.
  void revealArea(TileCoords shroudCell, int width, int height, double elevation = kUnlimitedElevation);
  // Cells within radius 3 show for 75 ticks unless something else explores them.
  void revealTemporarily(TileCoords shroudCell);
  void unrevealAround(TileCoords shroudCell, double radius);
  void toggleFlagsAround(TileCoords shroudCell, double radius, uint8_t flags, bool set);
  void revealAll();
  void reset();
  // Applies the collected requests and counts temporary reveals down; once per tick.
  void update();
  // Per cell the larger type and both flags. Throws Error "Size mismatch".
  void merge(const MapShroud& other);

  ShroudType getShroudTypeByShroudCoords(TileCoords shroudCell) const;
  ShroudType getShroudType(TileCoords tile, int level) const;
  bool isFlagged(TileCoords tile, int level, uint8_t flag) const;
  // Whether the tile, seen at its height plus `heightOffset`, is unexplored.
  bool isShrouded(const Tile& tile, int heightOffset = 0) const;

  void visitState(StateVisitor& v);

 private:
  struct Request {
    double elevation = 0;
    double radius = 0;
    std::vector<std::pair<int, int>> rects;
  };
  bool contains(int sx, int sy) const { return sx >= 0 && sy >= 0 && sx < width_ && sy < height_; }
  size_t indexOf(int sx, int sy) const { return static_cast<size_t>(sx) + static_cast<size_t>(sy) * width_; }
  void applyRequest(TileCoords centre, const Request& request);
  template <class F>
  void forEachWithin(TileCoords centre, double radius, F&& f);

  int width_ = 0;
  int height_ = 0;
  int padding_ = 0;
  std::vector<uint8_t> cells_;
  std::vector<uint8_t> elevation_;
  std::map<TileCoords, Request> requests_;
  struct TemporaryReveal {
    int32_t ticksLeft = 0;
    bool shown = false;
  };
  std::map<TileCoords, TemporaryReveal> temporary_;
};

}  // namespace veldrun::game
