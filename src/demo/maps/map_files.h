// The demo's map files (written with the map writer: tiles, overlays and
// preview packed as the game packs them) and the map list "missions.pkt",
// all for multi.mix.
#pragma once

#include <string>

#include "demo/archives/content_file.h"
#include "demo/maps/map_designs.h"
#include "demo/maps/map_preview.h"
#include "demo/strings/string_table.h"

namespace veldrun::demo {

// The text of one map file.
std::string demoMapText(const MapDesign& design, const PreviewArt& art);
ContentFiles mapFile(const MapDesign& design, const PreviewArt& art);
// missions.pkt listing every design with its title label, players and modes.
ContentFiles mapListFiles();
// The titles of the maps, for the string table.
StringLabels mapLabels();

}  // namespace veldrun::demo
