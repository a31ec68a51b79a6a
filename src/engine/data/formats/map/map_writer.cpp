/*
 * Turns decoded map data back into the packed sections of a map's text. The pack writers lay
 * records or grids out as flat byte buffers and pass them to encodePack with the codec for that
 * section. writeMapFile runs the tile and overlay writers on a copy of the map's sections, encodes
 * the preview itself, and then prints the copy.
 */
#include "engine/data/formats/map/map_writer.h"

#include "engine/data/formats/map/map_errors.h"
#include "engine/data/formats/map/map_grid_layout.h"
#include "engine/data/formats/map/map_pack.h"

namespace veldrun {

namespace {

// Low byte first: 300 (0x012C) is stored as 0x2C, 0x01. Bits above the low 16 are dropped, and the
// caller must leave room for both bytes.
void putUint16(std::vector<uint8_t>& out, size_t at, int value) {
  out[at] = static_cast<uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

void writeTilePack(IniFile& map, std::span<const MapTile> tiles) {
  // The buffer starts zeroed, so record bytes that are not assigned below, such as 6 and 7, are
  // written as 0.
  std::vector<uint8_t> records(tiles.size() * map_grid::kTileRecordSize);
  for (size_t i = 0; i < tiles.size(); ++i) {
    const MapTile& tile = tiles[i];
    size_t at = i * map_grid::kTileRecordSize;
    putUint16(records, at, tile.rx);
    putUint16(records, at + 2, tile.ry);
    putUint16(records, at + 4, tile.tileNum);
    records[at + 8] = static_cast<uint8_t>(tile.subTile);
    records[at + 9] = static_cast<uint8_t>(tile.z);
  }
  encodePack(map.getOrCreateSection("IsoMapPack5"), records, PackCodec::Lzo);
}

void writeOverlayPacks(IniFile& map, std::span<const MapOverlay> overlays) {
  std::vector<uint8_t> ids(map_grid::kOverlayGridSize, 255);
  std::vector<uint8_t> values(map_grid::kOverlayGridSize, 0);
  for (const MapOverlay& overlay : overlays) {
    // Both grids are complete before either section is touched, so an overlay that throws here
    // leaves the map unchanged.
    if (!map_grid::inOverlayGrid(overlay.rx, overlay.ry))
      throw MapFileError("Overlay outside the overlay grid");
    size_t index = map_grid::overlayIndex(overlay.rx, overlay.ry);
    // When two overlays share a cell, the later one in the list replaces both the id and the
    // value.
    ids[index] = static_cast<uint8_t>(overlay.id);
    values[index] = static_cast<uint8_t>(overlay.value);
  }
  encodePack(map.getOrCreateSection("OverlayPack"), ids, PackCodec::Lcw);
  encodePack(map.getOrCreateSection("OverlayDataPack"), values, PackCodec::Lcw);
}

void writePreviewPack(IniFile& map, const MapPreview& preview) {
  map.getOrCreateSection("Preview").set(
      "Size", "0,0," + std::to_string(preview.width) + "," + std::to_string(preview.height));
  encodePack(map.getOrCreateSection("PreviewPack"), preview.rgb, PackCodec::Lzo);
}

std::string writeMapFile(const MapFile& map) {
  // Copies only the IniFile part, so the packs are replaced in the copy and the caller's map stays
  // as it was.
  IniFile out = static_cast<const IniFile&>(map);
  writeTilePack(out, map.tiles.all());
  // Overlays are encoded only when the map has both sections. With one or neither, the sections
  // stay as read and no new one is created.
  if (out.getSection("OverlayPack") && out.getSection("OverlayDataPack"))
    writeOverlayPacks(out, map.overlays);
  // The preview keeps its [Preview] section as written; only the pack is encoded anew.
  if (std::optional<MapPreview> preview = map.decodePreviewImage()) {
    encodePack(out.getOrCreateSection("PreviewPack"), preview->rgb, PackCodec::Lzo);
  }
  return out.toString();
}

}  // namespace veldrun
