// A shroud the renderer keeps itself, for views that run no simulation (the
// map viewer): every cell unexplored until revealed around a point.
#pragma once

#include <vector>

#include "engine/render/map/map_cells.h"
#include "engine/render/shroud/shroud_view.h"

namespace veldrun::render {

class ShroudGrid final : public ShroudView {
 public:
  explicit ShroudGrid(const MapCells& cells);

  int width() const override { return width_; }
  int height() const override { return height_; }
  int padding() const override { return padding_; }
  ShroudType typeAt(int sx, int sy) const override;
  uint64_t revision() const override { return revision_; }

  void set(int sx, int sy, ShroudType type);
  // Explores every shroud cell within `radius` of the map cell's shroud cell.
  void revealAround(MapPoint cell, int level, double radius);
  void revealAll();

 private:
  int width_ = 0;
  int height_ = 0;
  int padding_ = 0;
  std::vector<ShroudType> types_;
  uint64_t revision_ = 0;
};

}  // namespace veldrun::render
