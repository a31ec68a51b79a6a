// Writes map files: packs tiles with LZO1X, overlays with LCW and the preview
// with LZO1X, as the game does. Tests and the demo content build maps with it.
#pragma once

#include <span>
#include <string>

#include "engine/data/formats/ini/ini_file.h"
#include "engine/data/formats/map/map_file.h"

namespace veldrun {

// [IsoMapPack5] from tile records (rx, ry, tileNum, subTile and z are written).
void writeTilePack(IniFile& map, std::span<const MapTile> tiles);
// [OverlayPack] and [OverlayDataPack]; cells without an overlay hold 255 and 0.
void writeOverlayPacks(IniFile& map, std::span<const MapOverlay> overlays);
// [Preview] Size and [PreviewPack].
void writePreviewPack(IniFile& map, const MapPreview& preview);

// The map's text: its sections as read, with the packs encoded anew from the
// decoded tiles, overlays and preview.
std::string writeMapFile(const MapFile& map);

}  // namespace veldrun
