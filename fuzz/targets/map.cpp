// Map files: the INI and every pack (tiles, overlays, preview) and section decoded.
#include "engine/data/formats/map/map_file.h"
#include "engine/data/formats/map/map_grid_layout.h"
#include "engine/data/formats/map/map_writer.h"
#include "fuzz/fuzz_target.h"

namespace veldrun::fuzz {
namespace {

void read(std::span<const uint8_t> bytes) {
  const MapFile map =
      MapFile::fromVirtualFile(VirtualFile::fromBytes(Bytes(bytes.begin(), bytes.end()), "fuzz.map"));
  // The preview and the home location are asked for explicitly, and their results dropped, so that
  // the code behind them runs on the input too.
  map.decodePreviewImage();
  map.getHomeLocation();
}

std::vector<Bytes> seeds() {
  IniFile ini;
  ini.getOrCreateSection("Basic").set("Name", "Fuzz");
  IniSection& size = ini.getOrCreateSection("Map");
  // The 6 and 5 here are the width and height that the tile loops below rely on.
  size.set("Size", "0,0,6,5");
  size.set("LocalSize", "1,1,4,3");
  size.set("Theater", "TEMPERATE");
  std::vector<MapTile> tiles;
  for (int row = 0; row < 5; ++row) {
    // A row has 2 * 6 - 1 = 11 columns for a width of 6, which gives 55 tiles over 5 rows. The
    // last argument repeats the width from Size.
    for (int column = 0; column < 11; ++column) tiles.push_back(map_grid::placeTile(column, row, 6));
  }
  writeTilePack(ini, tiles);
  writeOverlayPacks(ini, std::vector<MapOverlay>{{5, 1, 3, 4}});
  // A 4 by 2 picture with 3 bytes per pixel, so the buffer must hold 24 bytes.
  writePreviewPack(ini, MapPreview{4, 2, Bytes(4 * 2 * 3, 9)});
  // The scripting lines refer to one another: tag T1 names trigger TR1, and the event and action
  // lines use TR1 as their key.
  IniFile scripting(
      "[Waypoints]\n0=3003\n[Units]\n0=Neutral,HTNK,256,3,3,64,Guard,None,0,-1,0,-1,0,0\n"
      "[Tags]\nT1=0,Tag,TR1\n[Triggers]\nTR1=Neutral,<none>,One,0,1,1,1,0\n"
      "[Events]\nTR1=1,13,0,10\n[Actions]\nTR1=1,11,0,0,0,0,0,0,A\n");
  ini.mergeWith(scripting);
  return {bytesOf(ini.toString())};
}

}  // namespace
VELDRUN_FUZZ_TARGET(map, read, seeds, ".map", ".mpr", ".yrm")
}  // namespace veldrun::fuzz
