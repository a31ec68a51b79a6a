// The minimap: the map's local area drawn as the radar shows it (each cell
// in its radar colour, black where the player has not explored), fitted
// into a box with the map's aspect, and the conversions between its pixels
// and screen points for the view frame and for clicks.
#pragma once

#include <glm/glm.hpp>

#include <optional>

#include "engine/data/formats/bitmap/bitmap.h"
#include "engine/render/coords/iso_coords.h"
#include "engine/render/minimap/minimap_colors.h"
#include "engine/render/shroud/shroud_view.h"

namespace veldrun::render {

class Minimap {
 public:
  // `shroud` may be null: everything shown.
  Minimap(const MapCells& cells, const IsoCoords& iso, const MinimapColors& colors, const ShroudView* shroud);

  // Fits the picture into a w × h box, keeping the map area's aspect.
  void setFitSize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  // The picture (RGBA), drawn again when the shroud changed or a redraw was forced.
  const Bitmap& picture();
  // Grows with every redraw of the picture, so that its texture is uploaded only then.
  uint64_t pictureRevision() const { return pictureRevision_; }
  void forceRerender() { dirty_ = true; }

  // Minimap pixel ↔ screen point (the art's grid).
  glm::dvec2 toScreen(glm::dvec2 minimapPoint) const;
  glm::dvec2 fromScreen(glm::dvec2 screen) const;
  // The map cell under a minimap pixel; nothing off the map.
  std::optional<MapPoint> cellAt(glm::dvec2 minimapPoint) const;
  // The view frame of a visible screen rectangle, in minimap pixels, at least 2 × 1.
  ScreenRect viewFrame(const ScreenRect& visible) const;

 private:
  void redraw();

  const MapCells& cells_;
  const IsoCoords& iso_;
  const MinimapColors& colors_;
  const ShroudView* shroud_;
  ScreenRect area_;  // the local area in screen points
  int width_ = 1;
  int height_ = 1;
  Bitmap picture_;
  bool dirty_ = true;
  uint64_t pictureRevision_ = 0;
  uint64_t seenRevision_ = 0;
};

}  // namespace veldrun::render
