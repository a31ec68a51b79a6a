/*
 * Draws a map as a palette image of its playable area and shrinks that to a small RGB preview.
 * Tiles go first, from back to front, and leave their heights in a table; overlays and terrain
 * objects then use it to stand on the raised ground. The colours are looked up only while
 * shrinking, since palette indices cannot be averaged.
 */
#include "demo/maps/map_preview.h"

#include <algorithm>

#include "demo/art/indexed_image.h"

namespace veldrun::demo {

namespace {

constexpr int kCellHalfWidth = kTileWidth / 2;
constexpr int kLevelPixels = 15;

// Screen position of a cell's top corner inside the playable area's picture.
struct Placement {
  int x;
  int y;
};

// Each height level lifts a cell by as much as one screen row. With 60 by 30 tiles and a local
// area starting at (2,4), column 55, row 49 and height 1 give x = 1650 - 120 = 1530 and y = 735 -
// 15 - 120 = 600.
Placement place(const MapGrid& grid, MapPoint cell, int z, const MapRect& local) {
  return {grid.dx(cell) * kCellHalfWidth - local.x * kTileWidth,
          grid.dy(cell) * kLevelPixels - z * kLevelPixels - local.y * kTileHeight};
}

// Centres the whole sheet on the anchor, then adds the picture's own offset within it, so frames
// cut to different sizes stay aligned.
void drawFrame(IndexedImage& image, const ArtSheet& sheet, int frame, int anchorX, int anchorY) {
  if (sheet.pictureCount() == 0) return;
  // A frame number past the end shows the last picture: 15 on a sheet of 12 becomes 11.
  const ArtFrame& picture = sheet.picture(std::clamp(frame, 0, sheet.pictureCount() - 1));
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t index = picture.at(x, y);
      // Index 0 is transparent and leaves the ground visible.
      if (index != 0)
        image.set(anchorX - sheet.width / 2 + picture.x + x, anchorY - sheet.height / 2 + picture.y + y,
                  index);
    }
  }
}

// Averages each square of kPreviewScale by kPreviewScale pixels into one. Divisions round down, so
// pixels left over at the right and bottom edges are dropped.
MapPreview shrink(const IndexedImage& image, const ArtPalette& palette) {
  MapPreview preview{image.width / kPreviewScale, image.height / kPreviewScale, {}};
  preview.rgb.reserve(static_cast<size_t>(preview.width) * preview.height * 3);
  for (int py = 0; py < preview.height; ++py) {
    for (int px = 0; px < preview.width; ++px) {
      int r = 0, g = 0, b = 0;
      for (int y = 0; y < kPreviewScale; ++y) {
        for (int x = 0; x < kPreviewScale; ++x) {
          const Rgb& c = palette[image.at(px * kPreviewScale + x, py * kPreviewScale + y)];
          r += c.r;
          g += c.g;
          b += c.b;
        }
      }
      constexpr int kArea = kPreviewScale * kPreviewScale;
      preview.rgb.push_back(static_cast<uint8_t>(r / kArea));
      preview.rgb.push_back(static_cast<uint8_t>(g / kArea));
      preview.rgb.push_back(static_cast<uint8_t>(b / kArea));
    }
  }
  return preview;
}

}  // namespace

IndexedImage renderMapPicture(const MapGrid& grid, const std::vector<MapTile>& tiles,
                              const std::vector<MapOverlay>& overlays,
                              const std::vector<std::pair<MapPoint, std::string>>& terrainObjects,
                              const PreviewArt& art) {
  const MapRect local = grid.localSize();
  IndexedImage image(local.width * kTileWidth, local.height * kTileHeight);
  // Back to front, so nearer (and raised) ground covers what lies behind it.
  std::vector<const MapTile*> order;
  // Sorts pointers to avoid copying tiles; they stay valid because the caller's list is not
  // changed here.
  for (const MapTile& tile : tiles) order.push_back(&tile);
  std::stable_sort(order.begin(), order.end(), [](const MapTile* a, const MapTile* b) {
    return a->dy != b->dy ? a->dy < b->dy : a->dx < b->dx;
  });
  // Cells without a tile keep height 0. The table is complete only after the tile loop, so
  // overlays and objects must come later.
  std::vector<int> heights(static_cast<size_t>(grid.indexCount()), 0);
  for (const MapTile* tile : order) {
    const MapPoint cell{tile->rx, tile->ry};
    heights[static_cast<size_t>(grid.indexOf(cell))] = tile->z;
    const Placement at = place(grid, cell, tile->z, local);
    // The placement is the tile's top corner, half a tile to the right of its left edge.
    drawTileCell(image, art.tiles->cell(tile->tileNum), at.x - kCellHalfWidth, at.y);
  }
  for (const MapOverlay& overlay : overlays) {
    auto sheet = art.overlays.find(overlay.id);
    // Overlays without art are left out of the picture, as are terrain objects below.
    if (sheet == art.overlays.end()) continue;
    const MapPoint cell{overlay.rx, overlay.ry};
    const Placement at = place(grid, cell, heights[static_cast<size_t>(grid.indexOf(cell))], local);
    drawFrame(image, sheet->second, overlay.value, at.x, at.y);
  }
  for (const auto& [cell, type] : terrainObjects) {
    auto sheet = art.terrainObjects.find(type);
    if (sheet == art.terrainObjects.end()) continue;
    const Placement at = place(grid, cell, heights[static_cast<size_t>(grid.indexOf(cell))], local);
    // Half a tile down from the top corner is the middle of the cell, where the object's sheet is
    // centred.
    drawFrame(image, sheet->second, 0, at.x, at.y + kTileHeight / 2);
  }
  return image;
}

MapPreview renderMapPreview(const MapGrid& grid, const std::vector<MapTile>& tiles,
                            const std::vector<MapOverlay>& overlays,
                            const std::vector<std::pair<MapPoint, std::string>>& terrainObjects,
                            const PreviewArt& art) {
  return shrink(renderMapPicture(grid, tiles, overlays, terrainObjects, art), art.palette);
}

}  // namespace veldrun::demo
