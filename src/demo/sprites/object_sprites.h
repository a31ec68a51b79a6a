// The painted art of every demo object turned into the files the engine looks
// up: SHP sprites, VXL/HVA models, cameos and palettes, each placed in its
// archive. One function per kind of object, so the generator can paint them
// side by side on the worker pool.
#pragma once

#include <map>
#include <string>

#include "demo/archives/content_file.h"
#include "demo/art/art_sheet.h"
#include "demo/catalog/demo_catalog.h"

namespace veldrun::demo {

// Main picture, bib, build-up and lamp animation, plus the cameo.
ContentFiles buildingSprites(const BuildingEntry& building);
ContentFiles wallSprites(const WallEntry& wall);
ContentFiles infantrySprites(const InfantryEntry& infantry);
// Body, turret and barrel models, each with its HVA, plus the cameo.
ContentFiles vehicleModels(const VehicleEntry& vehicle);
ContentFiles effectSprites();

// The ore, gem and terrain-object pictures, painted once: the map previews
// draw them too.
struct MapDecorations {
  std::map<int, ArtSheet> overlays;  // by overlay id
  std::map<std::string, ArtSheet, std::less<>> terrainObjects;
};
MapDecorations paintMapDecorations();
ContentFiles decorationFiles(const MapDecorations& decorations);
// The theater, animation, effect, cameo and cursor palettes.
ContentFiles paletteFiles();
// What the engine asks for by name: the shroud, the title picture the
// importer makes the splash image of, the animations its art overrides
// (artbw.ini) name; and the countries' loading screens.
ContentFiles engineArtFiles();

}  // namespace veldrun::demo
