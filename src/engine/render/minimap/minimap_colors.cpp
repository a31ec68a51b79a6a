/*
 * Works out one radar colour per map cell, once, in the constructor. A first pass gives each cell
 * with an image that image's dimmed colour, then the objects compete for their cells by score and
 * the winner replaces the ground colour. The result is a snapshot: objects that move later do not
 * show until a new MinimapColors is built.
 */
#include "engine/render/minimap/minimap_colors.h"

#include <cmath>

#include "common/text.h"

namespace veldrun::render {

namespace {

const Color kTerrainColor = Color::fromRgb(173, 170, 132);

// A plain aircraft scores 4 + 2 + 1 = 7, a paradrop plane of kind Aircraft 6, an ordinary techno
// 5, and walls, ore and other overlays 1.
int scoreOf(const MinimapObject& object) {
  const bool techno =
      object.kind == MinimapObject::Kind::Techno || object.kind == MinimapObject::Kind::Aircraft;
  return 4 * techno + 2 * (object.kind == MinimapObject::Kind::Aircraft) + !object.paradropPlane;
}

Color colorOf(const MinimapObject& object) {
  switch (object.kind) {
    case MinimapObject::Kind::Techno:
    case MinimapObject::Kind::Aircraft:
      return object.ownerColor;
    case MinimapObject::Kind::Wall:
      return wallRadarColor(object.name);
    case MinimapObject::Kind::Ore:
    case MinimapObject::Kind::TerrainObject:
      return kTerrainColor;
    case MinimapObject::Kind::OtherOverlay:
      break;
  }
  return Color::fromRgb(0, 0, 0);
}

// Rounds down: a full channel of 1.0 gives 127.5 and so 127.
int halfBright(float channel) {
  return static_cast<int>(std::floor(channel * 255 * 0.5f));
}

}  // namespace

Color wallRadarColor(std::string_view name) {
  if (text::equalsIgnoreCase(name, "CAKRMW")) return Color::fromRgb(107, 69, 49);
  if (text::equalsIgnoreCase(name, "CAFNCW")) return Color::fromRgb(255, 255, 255);
  if (text::equalsIgnoreCase(name, "CAFNCB")) return Color::fromRgb(0, 0, 0);
  if (text::equalsIgnoreCase(name, "GASAND")) return Color::fromRgb(82, 77, 57);
  return Color::fromRgb(90, 89, 82);
}

MinimapColors::MinimapColors(const MapCells& cells, const std::vector<MinimapObject>& objects)
    : cells_(cells) {
  const std::vector<MapCell>& all = cells.all();
  colors_.resize(all.size());
  for (size_t i = 0; i < all.size(); ++i) {
    if (const TmpImage* image = all[i].image) {
      colors_[i].color = Color::fromRgb(halfBright(image->radarLeft.r), halfBright(image->radarLeft.g),
                                        halfBright(image->radarLeft.b));
    }
  }
  // Starts below the lowest possible score, 0, so that any object beats bare ground.
  std::vector<int> best(all.size(), -1);
  for (const MinimapObject& object : objects) {
    const MapCell* cell = cells.at(object.cell.rx, object.cell.ry);
    if (!cell) continue;
    const size_t i = static_cast<size_t>(cell - all.data());
    const int score = scoreOf(object);
    // On equal scores the earlier object in the list stays, which is how a wall and ore on the
    // same cell are decided.
    if (score <= best[i]) continue;
    best[i] = score;
    MinimapCellColor& color = colors_[i];
    color.color = colorOf(object);
    // The flags follow the winner alone: a paradrop plane that loses its cell to a plain aircraft
    // (6 against 7) does not lift the cell above the shroud.
    color.hasTechno = score >= 4;
    color.aboveShroud = object.paradropPlane;
  }
}

const MinimapCellColor* MinimapColors::at(MapPoint cell) const {
  const MapCell* found = cells_.at(cell.rx, cell.ry);
  // colors_ runs parallel to cells_.all(), so the cell's offset there is its index here.
  return found ? &colors_[static_cast<size_t>(found - cells_.all().data())] : nullptr;
}

}  // namespace veldrun::render
