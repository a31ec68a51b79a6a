/*
 * Turns the camera's view into a range of rows, and that range into the slots to draw by binary
 * search.
 */
#include "engine/render/map/screen_rows.h"

#include <cmath>

namespace veldrun::render {

RowRange visibleRows(const MapCamera& camera) {
  const ScreenRect visible = camera.visibleScreenRect();
  const double rowZero = camera.iso().tileToScreen(0, 0).y;
  return {static_cast<int>(std::floor((visible.y - rowZero) / Coords::HEIGHT_LEVEL_PIXELS)),
          static_cast<int>(std::ceil((visible.y + visible.height - rowZero) / Coords::HEIGHT_LEVEL_PIXELS))};
}

std::pair<size_t, size_t> RowIndex::slotsFor(const RowRange& rows) const {
  // Widened by the layer's reach: with 6 above and 2 below, a view of rows 10 to 20 takes slots on
  // rows 8 to 26.
  const auto begin = std::lower_bound(rows_.begin(), rows_.end(), rows.first - below_);
  const auto end = std::upper_bound(begin, rows_.end(), rows.last + above_);
  return {static_cast<size_t>(begin - rows_.begin()), static_cast<size_t>(end - rows_.begin())};
}

}  // namespace veldrun::render
