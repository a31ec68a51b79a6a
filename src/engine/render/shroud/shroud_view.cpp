/*
 * Halves heights after rounding them up to even, so level 5 shifts a cell by 3 on both axes.
 */
#include "engine/render/shroud/shroud_view.h"

namespace veldrun::render {

MapPoint ShroudView::toShroudCell(MapPoint cell, int level) const {
  const int even = level + (level % 2);
  // At level 5 with a padding of 3 the two shifts cancel out.
  return {cell.rx - even / 2 + padding(), cell.ry - even / 2 + padding()};
}

int shroudPadding(int maxHeight) {
  return (maxHeight + maxHeight % 2) / 2;
}

}  // namespace veldrun::render
