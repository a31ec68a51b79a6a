// What the renderer reads of a player's shroud: per shroud cell whether it
// is unexplored, and which map cell a shroud cell lies over. The grid is the
// map's cells shifted by a padding of half the highest height, so a raised
// cell falls on the shroud cell it is drawn over.
#pragma once

#include <cstdint>

#include "engine/data/formats/map/map_records.h"

namespace veldrun::render {

enum class ShroudType : uint8_t { Unexplored = 0, TemporaryReveal = 1, Explored = 2 };

class ShroudView {
 public:
  virtual ~ShroudView() = default;
  // Shroud cells across and down.
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual int padding() const = 0;
  // Outside the grid counts as unexplored.
  virtual ShroudType typeAt(int sx, int sy) const = 0;
  // Grows with every change, so a renderer knows when to look again.
  virtual uint64_t revision() const = 0;

  // The map cell at height 0 under a shroud cell.
  MapPoint toMapCell(int sx, int sy) const { return {sx - padding(), sy - padding()}; }
  // The shroud cell of a map cell seen at `level` (its height plus any offset).
  MapPoint toShroudCell(MapPoint cell, int level) const;
};

// The padding of a map whose highest cell is `maxHeight` levels up: half of
// it rounded up to even, so a map whose highest cell is at 5 gets 3.
int shroudPadding(int maxHeight);

}  // namespace veldrun::render
