/*
 * Paints the demo's art and maps and writes them as PNG pictures to be looked at, plus a few files
 * in the game's own formats. Most art is painted as palette indices, turned into RGB with the
 * palette of its kind, joined into rows and galleries and saved through writePreview.
 * writeDemoPreviews creates the target folder first and then runs three writers, which share
 * nothing but that folder. An exception from one of them ends the run, so the pictures after it
 * are not written.
 */
#include "demo/previews/demo_previews.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "demo/art/art_files.h"
#include "demo/art/art_preview.h"
#include "demo/art/building_painter.h"
#include "demo/art/cameo_painter.h"
#include "demo/art/effect_painter.h"
#include "demo/art/infantry_painter.h"
#include "demo/art/interface_painter.h"
#include "demo/art/overlay_painter.h"
#include "demo/art/palette_design.h"
#include "demo/art/tile_painter.h"
#include "demo/art/vehicle_painter.h"
#include "demo/art/voxel_preview.h"
#include "demo/maps/map_designs.h"
#include "demo/maps/map_preview.h"
#include "demo/sprites/object_sprites.h"
#include "engine/data/formats/png_writer.h"

namespace veldrun::demo {

namespace {

// The 3 is the number of channels, so the pixels have to be packed RGB. No folder is made here;
// the callers' folder must exist by now.
void writePreview(const std::filesystem::path& path, const RgbImage& image) {
  writePng(path, image.pixels, image.width, image.height, 3);
}

// Buildings, vehicles, minerals, walls, trees, effects, tiles, cameos and
// infantry, each kind as sheets and galleries, and a few files of the formats.
void writeArtPreviews(const std::filesystem::path& folder) {
  const ArtPalette unit = makePalette(PaletteKind::Unit);
  std::vector<RgbImage> gallery;
  for (Side side : kAllSides) {
    std::vector<RgbImage> row;
    for (BuildingRole role : kAllBuildingRoles) {
      const std::string name(buildingImageName(role, side));
      const BuildingArt art = paintBuilding(role, side, defaultFoundation(role));
      writePreview(folder / (name + "_main.png"), previewSheet(art.main, unit, 4, 2));
      writePreview(folder / (name + "_buildup.png"), previewSheet(art.buildup, unit, 5));
      writePreview(folder / (name + "_bib.png"), previewSheet(art.bib, unit, 2));
      writePreview(folder / (name + "_lamps.png"), previewSheet(art.lamps, unit, 8));
      // A sheet holds its pictures first and the shadows after them. The copy keeps the sheet's
      // other fields but just the first picture and its shadow, so the gallery shows one view per
      // building.
      ArtSheet first = art.main;
      first.frames = {art.main.picture(0), art.main.shadow(0)};
      row.push_back(previewSheet(first, unit, 1));
    }
    gallery.push_back(stackImages(row, true));
  }
  writePreview(folder / "buildings_gallery.png", enlarge(stackImages(gallery, false), 2));
  {
    std::vector<RgbImage> rows;
    for (Side side : kAllSides) {
      std::vector<RgbImage> row;
      for (VehicleRole role : kAllVehicleRoles) {
        const VehicleArt art = paintVehicle(role, side, gameVoxelNormals());
        // Turret and barrel are optional. The list points into `art`, which therefore has to live
        // until the views are rendered.
        std::vector<const VoxelSectionArt*> parts{&art.body};
        if (art.turret) parts.push_back(&*art.turret);
        if (art.barrel) parts.push_back(&*art.barrel);
        std::vector<RgbImage> views;
        for (int step : {0, 20, 44}) {
          IndexedImage image(120, 90);
          voxelScene(parts, step).render(image, 60, 55);
          views.push_back(previewImage(image, unit));
          // The same view goes into the vehicle's own sheet and into the gallery row, so a gallery
          // row has three pictures per vehicle.
          row.push_back(views.back());
        }
        writePreview(folder / (std::string(vehicleImageName(role, side)) + "_voxels.png"),
                     enlarge(stackImages(views, true), 4));
      }
      rows.push_back(stackImages(row, true));
    }
    writePreview(folder / "vehicles_gallery.png", enlarge(stackImages(rows, false), 2));
  }
  const ArtPalette iso = makePalette(PaletteKind::Iso), overlay = makePalette(PaletteKind::Overlay),
                   anim = makePalette(PaletteKind::Anim);
  {
    std::vector<RgbImage> rows;
    for (Mineral mineral : {Mineral::Ore, Mineral::Gems}) {
      for (int variant = 0; variant < 2; ++variant)
        rows.push_back(previewSheet(paintMineral(mineral, variant), overlay, 12));
    }
    writePreview(folder / "minerals.png", enlarge(stackImages(rows, false), 3));
  }
  for (Side side : kAllSides) {
    // Any side but Allied gets the second name, so a third side in kAllSides would write over that
    // file.
    writePreview(folder / (side == Side::Allied ? "wall_allied.png" : "wall_soviet.png"),
                 enlarge(previewSheet(paintWall(side), unit, 16), 2));
  }
  {
    std::vector<RgbImage> row;
    for (TerrainObjectKind kind : kAllTerrainObjectKinds) {
      for (int variant = 0; variant < 3; ++variant)
        row.push_back(previewSheet(paintTerrainObject(kind, variant), iso, 1));
    }
    writePreview(folder / "terrain_objects.png", enlarge(stackImages(row, true), 3));
  }
  {
    std::vector<RgbImage> rows;
    for (EffectKind kind : kAllEffectKinds) rows.push_back(previewSheet(paintEffect(kind), anim, 18));
    writePreview(folder / "effects.png", enlarge(stackImages(rows, false), 2));
  }
  {
    const auto sets = paintTemperateTileSets();
    std::vector<RgbImage> rows;
    for (const TileSetArt& set : sets) {
      int count = 0;
      for (const TileArt& tile : set.tiles) count += static_cast<int>(tile.files.size());
      // A tile takes 66 pixels and the 6 leave a margin of 3 at both ends: two files make a width
      // of 138, are drawn at 3 and 69, and x ends at 135.
      IndexedImage image(count * 66 + 6, 110);
      int x = 3;
      for (const TileArt& tile : set.tiles) {
        for (const TileTemplateArt& file : tile.files) {
          drawTileCell(image, *file.cells.front(), x, 75);
          x += 66;
        }
      }
      rows.push_back(previewImage(image, iso));
    }
    writePreview(folder / "tiles.png", enlarge(stackImages(rows, false), 2));
    // A small patch of ground: clear variants with a road crossing and a pond.
    IndexedImage patch(560, 300);
    for (int ry = 0; ry < 9; ++ry) {
      for (int rx = 0; rx < 9; ++rx) {
        // The sets are picked by position, so this patch depends on the order
        // paintTemperateTileSets returns. The remainder runs from 0 to 5, which needs six files in
        // the first tile; cell (2, 1) gives 17 % 6 = 5.
        const TileCellArt* cell =
            &*sets[0].tiles[0].files[static_cast<size_t>((rx * 7 + ry * 3) % 6)].cells.front();
        // Road pieces count as in the terrain plan: 0 along x, 1 along y and 2 for the crossing at
        // (4, 4).
        if (ry == 4)
          cell = &*sets[5].tiles[rx == 4 ? 2 : 0].files[0].cells.front();
        else if (rx == 4)
          cell = &*sets[5].tiles[1].files[0].cells.front();
        // The pond fills the corner from (6, 6) on. Its shore follows the terrain plan's
        // numbering: piece 0 has the water towards +x, piece 1 towards +y, and (5, 5) touches
        // water with its bottom corner alone, which makes it outer corner 8.
        if (rx >= 6 && ry >= 6)
          cell = &*sets[3].tiles[0].files[0].cells.front();
        else if (rx == 5 && ry >= 6)
          cell = &*sets[4].tiles[0].files[0].cells.front();
        else if (ry == 5 && rx >= 6)
          cell = &*sets[4].tiles[1].files[0].cells.front();
        else if (rx == 5 && ry == 5)
          cell = &*sets[4].tiles[8].files[0].cells.front();
        // One step in rx moves 30 right and 15 down, one in ry 30 left and 15 down. Over the 9 × 9
        // cells x runs from 10 to 490 and y from 20 to 260; a larger patch needs a larger image
        // and a new origin.
        drawTileCell(patch, *cell, 250 + (rx - ry) * 30, 20 + (rx + ry) * 15);
      }
    }
    writePreview(folder / "ground_patch.png", enlarge(previewImage(patch, iso), 2));
  }
  {
    const ArtPalette cameo = makePalette(PaletteKind::Cameo);
    std::vector<RgbImage> rows;
    for (Side side : kAllSides) {
      std::vector<RgbImage> row;
      for (BuildingRole role : kAllBuildingRoles)
        row.push_back(previewSheet(paintBuildingCameo(role, side), cameo, 1));
      for (InfantryRole role : kAllInfantryRoles)
        row.push_back(previewSheet(paintInfantryCameo(role, side), cameo, 1));
      for (VehicleRole role : kAllVehicleRoles)
        row.push_back(
            previewSheet(paintVehicleCameo(paintVehicle(role, side, gameVoxelNormals()), side), cameo, 1));
      row.push_back(previewSheet(paintWallCameo(side), cameo, 1));
      rows.push_back(stackImages(row, true));
    }
    writePreview(folder / "cameos.png", enlarge(stackImages(rows, false), 2));
  }
  {
    // A few real files, for trying `veldrun inspect` and `veldrun convert` on them.
    const auto files = folder / "files";
    std::filesystem::create_directories(files);
    auto save = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
      // The stream is a temporary and closes at the end of the statement, so the file is finished
      // before the next save. Binary mode keeps line-break bytes from being translated on Windows.
      std::ofstream(files / name, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    save("unittem.pal", palFileBytes(unit));
    save("isotem.pal", palFileBytes(iso));
    save("gacnst.shp",
         shpFileBytes(paintBuilding(BuildingRole::ConstructionYard, Side::Allied, {3, 3}).main));
    save("e1.shp", shpFileBytes(paintInfantry(InfantryRole::Rifleman, Side::Allied)));
    const VehicleArt tank = paintVehicle(VehicleRole::HeavyTank, Side::Soviet, gameVoxelNormals());
    save("htnk.vxl", vxlFileBytes(tank.body));
    save("htnk.hva", hvaFileBytes(tank.body));
    // The turret is read without a test, so the tank chosen here must be one that has a turret.
    save("htnktur.vxl", vxlFileBytes(*tank.turret));
    const auto sets = paintTemperateTileSets();
    save("cliff01.tem", tmpFileBytes(sets[2].tiles[0].files[0]));
    save("clear01.tem", tmpFileBytes(sets[0].tiles[0].files[0]));
  }
  for (Side side : kAllSides) {
    for (InfantryRole role : kAllInfantryRoles) {
      const ArtSheet sheet = paintInfantry(role, side);
      ArtSheet standing = sheet;
      // Takes the first eight pictures and then their shadows, which start at pictureCount(): with
      // 100 pictures these are frames 0 to 7 and 100 to 107. Leaving the shadows out would break
      // the halves a sheet is made of. The sheet must have at least eight pictures.
      standing.frames.assign(sheet.frames.begin(), sheet.frames.begin() + 8);
      standing.frames.insert(standing.frames.end(), sheet.frames.begin() + sheet.pictureCount(),
                             sheet.frames.begin() + sheet.pictureCount() + 8);
      writePreview(folder / (std::string(infantryImageName(role, side)) + "_standing.png"),
                   previewSheet(standing, unit, 8, 6));
      writePreview(folder / (std::string(infantryImageName(role, side)) + ".png"),
                   previewSheet(sheet, unit, 8, 3));
    }
  }
}

// Every map drawn whole, as the terrain plan and the tiles make it.
void writeMapPreviews(const std::filesystem::path& folder) {
  const TileCatalog catalog(paintTemperateTileSets());
  const MapDecorations painted = paintMapDecorations();
  // `art` keeps a pointer to the catalog, so the catalog has to outlive it.
  const PreviewArt art{&catalog, painted.overlays, painted.terrainObjects, makePalette(PaletteKind::Iso)};
  for (const MapDesign& design : demoMapDesigns()) {
    const TerrainPlan plan = buildTerrain(design);
    // This is the full-size picture, not the shrunk preview. plan.tiles() also checks the seams,
    // so a design that breaks the tiles' rules throws std::logic_error here and stops the maps
    // after it.
    const IndexedImage picture =
        renderMapPicture(plan.grid(), plan.tiles(catalog), plan.overlays(), plan.terrainObjects(), art);
    const RgbImage rgb = previewImage(picture, art.palette, {0, 0, 0});
    // The section names the file, so it has to be unique among the designs.
    writePreview(folder / (design.section + ".png"), rgb);
  }
}

// The title screen, the shroud and the interface animations.
void writeEngineArtPreviews(const std::filesystem::path& folder) {
  const ArtPalette unit = makePalette(PaletteKind::Unit);
  auto save = [&](const std::string& name, const RgbImage& image) { writePreview(folder / name, image); };
  save("title.png", previewSheet(paintTitleScreen(), unit, 1));
  save("shroud.png", enlarge(previewSheet(paintShroud(), makePalette(PaletteKind::Iso), 8), 3));
  // One row per animation, so that they can be compared below each other in a single picture.
  std::vector<RgbImage> rows;
  for (InterfaceAnim kind : kAllInterfaceAnims)
    rows.push_back(previewSheet(paintInterfaceAnim(kind), unit, 10));
  save("engine_anims.png", enlarge(stackImages(rows, false), 3));
}

}  // namespace

void writeDemoPreviews(const std::filesystem::path& folder) {
  // Has to come before the writers, which save straight into the folder. A folder that already
  // exists is no error.
  std::filesystem::create_directories(folder);
  writeArtPreviews(folder);
  writeMapPreviews(folder);
  writeEngineArtPreviews(folder);
}

}  // namespace veldrun::demo
