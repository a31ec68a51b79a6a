// The cell layout of a map of W × H ([Map] Size): (2W − 1) × H places in
// screen rows, each holding one cell (rx, ry). Map designs place things in
// screen fractions and cell coordinates; this converts between them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/data/formats/map/map_records.h"

namespace veldrun::demo {

class MapGrid {
 public:
  MapGrid(int width, int height) : width_(width), height_(height) {}

  int width() const { return width_; }
  int height() const { return height_; }
  // [Map] LocalSize: the playable area, a margin inside the map on every side
  // (x and width in 60-pixel steps, y and height in 30-pixel rows).
  MapRect localSize() const { return {2, 4, width_ - 4, height_ - 6}; }

  // Every cell of the map, row by row across the screen.
  std::vector<MapPoint> cells() const;
  bool contains(MapPoint cell) const;
  // The cell nearest a point given as fractions (0..1) of the screen's
  // width and height.
  MapPoint atScreenFraction(double fx, double fy) const;
  // A cell's screen column and row (dx, dy) in the diamond layout.
  int dx(MapPoint cell) const { return cell.rx - cell.ry + width_ - 1; }
  int dy(MapPoint cell) const { return cell.rx + cell.ry - width_ - 1; }
  // The cell number waypoints and terrain keys use: ry · 1000 + rx.
  static int cellNumber(MapPoint cell) { return cell.ry * 1000 + cell.rx; }
  // Row-major index of a cell in a W × H bounding box of (rx, ry) values.
  int indexOf(MapPoint cell) const;
  int indexCount() const { return (width_ + height_ + 2) * (width_ + height_ + 2); }

 private:
  int width_;
  int height_;
};

}  // namespace veldrun::demo
