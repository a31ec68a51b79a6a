// The preview picture of a demo map: the whole playable area drawn from its
// tiles, ore and terrain objects as the terrain renderer places them, then
// shrunk to the preview's size.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "demo/art/art_sheet.h"
#include "demo/art/indexed_image.h"
#include "demo/art/palette_design.h"
#include "demo/maps/map_grid.h"
#include "demo/theater/tile_catalog.h"
#include "engine/data/formats/map/map_preview.h"
#include "engine/data/formats/map/map_records.h"

namespace veldrun::demo {

// The painted pictures the preview draws, by overlay id and terrain type name.
struct PreviewArt {
  const TileCatalog* tiles = nullptr;
  std::map<int, ArtSheet> overlays;
  std::map<std::string, ArtSheet, std::less<>> terrainObjects;
  ArtPalette palette{};  // the iso palette; every demo palette shares its layout
};

// Each preview pixel covers `kPreviewScale` × `kPreviewScale` screen pixels.
inline constexpr int kPreviewScale = 15;

// The playable area at full size, as palette indices.
IndexedImage renderMapPicture(const MapGrid& grid, const std::vector<MapTile>& tiles,
                              const std::vector<MapOverlay>& overlays,
                              const std::vector<std::pair<MapPoint, std::string>>& terrainObjects,
                              const PreviewArt& art);
MapPreview renderMapPreview(const MapGrid& grid, const std::vector<MapTile>& tiles,
                            const std::vector<MapOverlay>& overlays,
                            const std::vector<std::pair<MapPoint, std::string>>& terrainObjects,
                            const PreviewArt& art);

}  // namespace veldrun::demo
