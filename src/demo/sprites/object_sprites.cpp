/*
 * Pairs each painted picture, model or palette with the archive and file name it is looked up by,
 * and returns the encoded bytes as content files. Catalog entries supply the role, side and name;
 * the painters supply the art, and small helpers do the encoding and naming. Map decorations take
 * two steps, painting and then writing, so that the same pictures can be used elsewhere before or
 * after they become files.
 */
#include "demo/sprites/object_sprites.h"

#include "common/text.h"
#include "demo/archives/archive_layout.h"
#include "demo/art/art_files.h"
#include "demo/art/building_painter.h"
#include "demo/art/cameo_painter.h"
#include "demo/art/interface_painter.h"

namespace veldrun::demo {

namespace {

ContentFile sheetFile(std::string_view archive, std::string name, const ArtSheet& sheet) {
  return {std::string(archive), std::move(name), shpFileBytes(sheet)};
}

// Takes the object's name, not the cameo's: cameoName derives the file name, which keeps the
// naming the same for buildings, walls, infantry and vehicles.
ContentFile cameoFile(std::string_view objectName, const ArtSheet& cameo) {
  return sheetFile(kCameoMix, shpFile(cameoName(objectName)), cameo);
}

// The two files share a stem and are written from the same section, so the model and its HVA stay
// matched.
void addModel(ContentFiles& files, const std::string& stem, const VoxelSectionArt& section) {
  files.push_back({std::string(kConquerMix), stem + ".vxl", vxlFileBytes(section)});
  files.push_back({std::string(kConquerMix), stem + ".hva", hvaFileBytes(section)});
}

}  // namespace

ContentFiles buildingSprites(const BuildingEntry& building) {
  // One painting supplies the main picture, bib, build-up and lamps. Each goes to the same archive
  // under a name derived from the building's; only the cameo is painted separately.
  const BuildingArt art = paintBuilding(building.role, building.side, building.foundation);
  return {
      sheetFile(kGenericMix, genericArtFile(building.name), art.main),
      sheetFile(kGenericMix, genericArtFile(bibName(building.name)), art.bib),
      sheetFile(kGenericMix, genericArtFile(buildupName(building.name)), art.buildup),
      sheetFile(kGenericMix, genericArtFile(activeAnimName(building.name)), art.lamps),
      cameoFile(building.name, paintBuildingCameo(building.role, building.side)),
  };
}

ContentFiles wallSprites(const WallEntry& wall) {
  return {sheetFile(kGenericMix, genericArtFile(wall.name), paintWall(wall.side)),
          cameoFile(wall.name, paintWallCameo(wall.side))};
}

ContentFiles infantrySprites(const InfantryEntry& infantry) {
  return {sheetFile(kConquerMix, shpFile(infantry.name), paintInfantry(infantry.role, infantry.side)),
          cameoFile(infantry.name, paintInfantryCameo(infantry.role, infantry.side))};
}

ContentFiles vehicleModels(const VehicleEntry& vehicle) {
  // Kept until the end, since the cameo is painted from this same art and not from the role.
  const VehicleArt art = paintVehicle(vehicle.role, vehicle.side, gameVoxelNormals());
  // The lower-case name is the stem for every part: a vehicle "Tank" gives tank.vxl, tanktur.vxl
  // and tankbarl.vxl, each with its .hva.
  const std::string stem = text::toLowerAscii(vehicle.name);
  ContentFiles files;
  addModel(files, stem, art.body);
  // Turret and barrel are optional and independent of each other; a part the art lacks adds no
  // files.
  if (art.turret) addModel(files, stem + "tur", *art.turret);
  if (art.barrel) addModel(files, stem + "barl", *art.barrel);
  files.push_back(cameoFile(vehicle.name, paintVehicleCameo(art, vehicle.side)));
  return files;
}

// Overlays are keyed by overlay id and terrain objects by name. emplace keeps the first picture
// for a key, so two minerals with the same id would share one picture.
MapDecorations paintMapDecorations() {
  MapDecorations decorations;
  for (const MineralEntry& mineral : demoMinerals())
    decorations.overlays.emplace(mineral.overlayId, paintMineral(mineral.mineral, mineral.variant));
  for (const TerrainObjectEntry& object : demoTerrainObjects())
    decorations.terrainObjects.emplace(object.name, paintTerrainObject(object.kind, object.variant));
  return decorations;
}

// Walks the catalog instead of the maps, because the file names come from the catalog entries. The
// decorations must cover the whole catalog, as paintMapDecorations makes them do: at() throws
// std::out_of_range for an entry without a picture.
ContentFiles decorationFiles(const MapDecorations& decorations) {
  ContentFiles files;
  for (const MineralEntry& mineral : demoMinerals())
    files.push_back(
        sheetFile(kTemMix, temperateFile(mineral.name), decorations.overlays.at(mineral.overlayId)));
  for (const TerrainObjectEntry& object : demoTerrainObjects())
    files.push_back(sheetFile(kNeutralMix, shpFile(object.name), decorations.terrainObjects.at(object.name)));
  return files;
}

ContentFiles effectSprites() {
  ContentFiles files;
  for (const EffectEntry& effect : demoEffects())
    files.push_back(sheetFile(kCacheMix, shpFile(effect.name), paintEffect(effect.kind)));
  return files;
}

ContentFiles paletteFiles() {
  // The file name and the palette kind are separate arguments because some kinds are written
  // twice: the Anim and Unit palettes each appear below under their own name and again under a
  // fixed one.
  auto palette = [](std::string_view archive, std::string_view name, PaletteKind kind) {
    return ContentFile{std::string(archive), std::string(name), palFileBytes(makePalette(kind))};
  };
  return {
      palette(kTemperatMix, paletteFileName(PaletteKind::Iso), PaletteKind::Iso),
      palette(kTemperatMix, paletteFileName(PaletteKind::Unit), PaletteKind::Unit),
      palette(kTemperatMix, paletteFileName(PaletteKind::Overlay), PaletteKind::Overlay),
      palette(kTemperatMix, paletteFileName(PaletteKind::Lib), PaletteKind::Lib),
      palette(kLocalMix, paletteFileName(PaletteKind::Anim), PaletteKind::Anim),
      // The shared palette projectiles' special effects are drawn with.
      palette(kLocalMix, "palette.pal", PaletteKind::Anim),
      palette(kCameoMix, paletteFileName(PaletteKind::Cameo), PaletteKind::Cameo),
      // The bomb cursor of the engine's art overrides names "mousepal".
      palette(kLocalMix, "mousepal.pal", PaletteKind::Unit),
  };
}

ContentFiles engineArtFiles() {
  // These names are literals because no catalog entry supplies them; the title picture's palette
  // is written beside it as a separate file.
  ContentFiles files = {
      sheetFile(kIsoGenMix, "shroud.shp", paintShroud()),
      sheetFile(kLocalMix, "glsl.shp", paintTitleScreen()),
      {std::string(kLocalMix), "gls.pal", palFileBytes(makePalette(PaletteKind::Unit))},
  };
  // Every side gets a picture and a palette file under its own names, although the palette bytes
  // are the same Unit palette each time.
  for (Side side : kAllSides) {
    files.push_back(sheetFile(kLoadMix, loadScreenFile(side), paintLoadingScreen(side)));
    files.push_back(
        {std::string(kLoadMix), loadScreenPalette(side), palFileBytes(makePalette(PaletteKind::Unit))});
  }
  for (const EngineAnimEntry& anim : engineAnimations())
    files.push_back(sheetFile(kCacheMix, shpFile(anim.image), paintInterfaceAnim(anim.kind)));
  return files;
}

}  // namespace veldrun::demo
