/*
 * Builds theaters on demand and keeps them by type, so a repeated load only remounts archives and
 * changes the active type. Everything a theater needs is read through the resource hub, which
 * therefore has to outlive the manager and its theaters. A missing palette stops the build with a
 * TheaterError.
 */
#include "engine/data/theater/theater_manager.h"

namespace veldrun {

Theater& TheaterManager::loadTheater(TheaterType type) {
  if (!resources_.rulesAndArtLoaded()) throw TheaterError("Rules and art should be loaded first");
  if (!resources_.hasGameResSource()) throw TheaterError("No gameResSource is set");
  const TheaterSettings& settings = getTheaterSettings(resources_.engineType(), type);
  // Has to come before the build, which reads the INI, palettes and tiles from these archives. It
  // also runs for a cached theater, since another theater's archives may have replaced its own.
  resources_.mountTheaterArchives(settings.mixes);
  auto it = theaters_.find(type);
  // If the build throws, nothing is cached and active_ keeps its earlier value.
  if (it == theaters_.end()) it = theaters_.emplace(type, buildTheater(settings)).first;
  active_ = type;
  return *it->second;
}

void TheaterManager::unloadTheater(TheaterType type) {
  // A type that isn't the active one is ignored. active_ stays set after unmounting, so
  // getLastTheaterType still reports it.
  if (active_ != type) return;
  resources_.unmountTheaterArchives();
}

const Theater& TheaterManager::loadedTheater(TheaterType type) const {
  auto it = theaters_.find(type);
  if (it == theaters_.end())
    throw TheaterError("Theater \"" + std::string(theaterTypeName(type)) + "\" is not loaded");
  return *it->second;
}

bool TheaterManager::supportsTheater(TheaterType type) const {
  return veldrun::supportsTheater(resources_.engineType(), type);
}

std::unique_ptr<Theater> TheaterManager::buildTheater(const TheaterSettings& settings) {
  auto theater = std::make_unique<Theater>();
  theater->type = settings.type;
  theater->settings = settings;
  theater->tileSets = std::make_unique<TileSets>(resources_.readIni(settings.theaterIni));
  auto required = [&](const std::string& name) {
    std::shared_ptr<const Palette> palette = resources_.palette(name);
    if (!palette) throw TheaterError("Missing palette \"" + name + "\"");
    return palette;
  };
  theater->isoPalette = required(settings.isoPaletteName);
  theater->overlayPalette = required(settings.overlayPaletteName);
  theater->unitPalette = required(settings.unitPaletteName);
  theater->animPalette = resources_.palette("anim.pal");
  if (!theater->animPalette) throw TheaterError("Missing anim palette");
  theater->libPalette = resources_.palette(settings.libPaletteName);
  if (!theater->libPalette) throw TheaterError("Missing lib palette " + settings.libPaletteName);
  // Captures the hub by reference rather than the manager; custom palettes are fetched only when
  // getPalette asks for them.
  theater->palettes = [&resources = resources_](const std::string& name) { return resources.palette(name); };
  theater->tileSets->loadTileData(resources_.tileFiles(), settings.extension);
  return theater;
}

}  // namespace veldrun
