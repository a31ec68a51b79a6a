// The art's screen rows (15 pixels each), numbered rx + ry after the cells
// whose top corner lies on them at height 0. The map's layers keep their
// quads sorted by row, so the part of a layer a view shows is one range of
// slots: one draw, in the same back-to-front order, over far fewer quads.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/data/formats/map/map_records.h"
#include "engine/render/coords/map_camera.h"

namespace veldrun::render {

struct RowRange {
  int first = 0;  // inclusive
  int last = 0;
};

inline int screenRowOf(MapPoint cell) {
  return cell.rx + cell.ry;
}

// The rows the camera's view covers.
RowRange visibleRows(const MapCamera& camera);

// Slots in row order, and how far a slot's picture reaches above and below its row.
class RowIndex {
 public:
  void add(int row) { rows_.push_back(row); }
  void setReach(int above, int below) {
    above_ = std::max(above_, above);
    below_ = std::max(below_, below);
  }
  // The slots [begin, end) whose pictures may show on these rows.
  std::pair<size_t, size_t> slotsFor(const RowRange& rows) const;

 private:
  std::vector<int> rows_;  // nondecreasing
  int above_ = 0;
  int below_ = 0;
};

}  // namespace veldrun::render
