/*
 * Paints the minimap by asking, for each of its pixels, which map cell lies there. A pixel goes
 * through toScreen() to a screen point, through cellAt() to a cell, and from there to the cell's
 * radar colour, unless the shroud hides it. Drawing is lazy: size changes, forced redraws and new
 * shroud revisions only take effect at the next picture() call, so several changes in between cost
 * one redraw.
 */
#include "engine/render/minimap/minimap.h"

#include <algorithm>
#include <cmath>

namespace veldrun::render {

Minimap::Minimap(const MapCells& cells, const IsoCoords& iso, const MinimapColors& colors,
                 const ShroudView* shroud)
    : cells_(cells),
      iso_(iso),
      colors_(colors),
      shroud_(shroud),
      area_(mapRectToScreen(iso, cells.fullSize(), cells.localSize())) {
  setFitSize(200, 200);
}

void Minimap::setFitSize(int width, int height) {
  const double aspect = area_.width / std::max(1.0, area_.height);
  // The side that binds decides the other. With an aspect of 2, a 400 × 100 box is bound by its
  // height (400 / 2 > 100) and gives 200 × 100, and a 200 × 200 box is bound by its width and also
  // gives 200 × 100. Neither side drops below 1, as toScreen() divides by both.
  if (width / std::max(1.0, aspect) > height) {
    height_ = std::max(1, height);
    width_ = std::max(1, static_cast<int>(std::lround(height * aspect)));
  } else {
    width_ = std::max(1, width);
    height_ = std::max(1, static_cast<int>(std::lround(width / std::max(1e-9, aspect))));
  }
  dirty_ = true;
}

glm::dvec2 Minimap::toScreen(glm::dvec2 p) const {
  return {area_.x + p.x / width_ * area_.width, area_.y + p.y / height_ * area_.height};
}

glm::dvec2 Minimap::fromScreen(glm::dvec2 screen) const {
  return {(screen.x - area_.x) / area_.width * width_, (screen.y - area_.y) / area_.height * height_};
}

std::optional<MapPoint> Minimap::cellAt(glm::dvec2 minimapPoint) const {
  const glm::dvec2 screen = toScreen(minimapPoint);
  const glm::dvec2 world = iso_.screenToWorld(screen.x, screen.y);
  // A cell is 256 world units wide. Flooring sends −10 to cell −1, where a plain cast would pull
  // it onto cell 0.
  const MapPoint cell{static_cast<int>(std::floor(world.x / 256)),
                      static_cast<int>(std::floor(world.y / 256))};
  if (!cells_.at(cell.rx, cell.ry)) return std::nullopt;
  return cell;
}

// The frame is not clipped to the minimap, so it may reach past its edges.
ScreenRect Minimap::viewFrame(const ScreenRect& visible) const {
  const glm::dvec2 topLeft = fromScreen({visible.x, visible.y});
  const glm::dvec2 bottomRight = fromScreen({visible.x + visible.width, visible.y + visible.height});
  return {topLeft.x, topLeft.y, std::max(2.0, bottomRight.x - topLeft.x),
          std::max(1.0, bottomRight.y - topLeft.y)};
}

const Bitmap& Minimap::picture() {
  if (shroud_ && shroud_->revision() != seenRevision_) dirty_ = true;
  if (dirty_) redraw();
  return picture_;
}

void Minimap::redraw() {
  picture_ = Bitmap(width_, height_, PixelFormat::Rgba);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      uint8_t* out = picture_.pixel(x, y);
      // Alpha is set before the skips below, so pixels off the map or under the shroud are opaque
      // too.
      out[3] = 255;
      // Samples the pixel's centre rather than its corner.
      const std::optional<MapPoint> cell = cellAt({x + 0.5, y + 0.5});
      if (!cell) continue;
      const MinimapCellColor* color = colors_.at(*cell);
      if (!color) continue;
      if (shroud_ && !color->aboveShroud) {
        // The cell's height shifts its place in the shroud. cells_.at() cannot be null here, since
        // cellAt() returns only cells on the map.
        const MapPoint s = shroud_->toShroudCell(*cell, cells_.at(cell->rx, cell->ry)->tile.z);
        if (shroud_->typeAt(s.rx, s.ry) == ShroudType::Unexplored) continue;
      }
      out[0] = static_cast<uint8_t>(color->color.r);
      out[1] = static_cast<uint8_t>(color->color.g);
      out[2] = static_cast<uint8_t>(color->color.b);
    }
  }
  dirty_ = false;
  ++pictureRevision_;
  if (shroud_) seenRevision_ = shroud_->revision();
}

}  // namespace veldrun::render
