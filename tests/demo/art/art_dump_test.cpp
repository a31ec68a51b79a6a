// Not a check: writes every kind of demo art as PNG when VELDRUN_ART_DUMP_DIR is set.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "art_dump.h"
#include "demo/art/art_files.h"
#include "demo/art/building_painter.h"
#include "demo/art/cameo_painter.h"
#include "demo/art/effect_painter.h"
#include "demo/art/infantry_painter.h"
#include "demo/art/overlay_painter.h"
#include "demo/art/palette_design.h"
#include "demo/art/tile_painter.h"
#include "demo/art/vehicle_painter.h"
#include "demo/art/voxel_preview.h"

namespace veldrun::demo {
namespace {

// Paints the art group by group, turns its palette indices into colours and joins the results into
// sheets and galleries. There are no expectations here, so a picture that merely looks wrong does
// not fail the test.
TEST(DemoArtDump, WritesPreviews) {
  const auto dir = testing::artDumpDir();
  // The skip returns from the test body, so every later *dir has a value.
  if (!dir) GTEST_SKIP() << "VELDRUN_ART_DUMP_DIR is not set";
  const ArtPalette unit = makePalette(PaletteKind::Unit);
  std::vector<RgbImage> gallery;
  for (Side side : kAllSides) {
    std::vector<RgbImage> row;
    for (BuildingRole role : kAllBuildingRoles) {
      const std::string name(buildingImageName(role, side));
      const BuildingArt art = paintBuilding(role, side, defaultFoundation(role));
      testing::writePreview(*dir / (name + "_main.png"), previewSheet(art.main, unit, 4, 2));
      testing::writePreview(*dir / (name + "_buildup.png"), previewSheet(art.buildup, unit, 5));
      testing::writePreview(*dir / (name + "_bib.png"), previewSheet(art.bib, unit, 2));
      testing::writePreview(*dir / (name + "_lamps.png"), previewSheet(art.lamps, unit, 8));
      // A cut-down copy for the gallery: the normal picture and its shadow only. It keeps the
      // canvas size and hasShadow of the full sheet, so the two frames still read as one picture
      // followed by one shadow.
      ArtSheet first = art.main;
      first.frames = {art.main.picture(0), art.main.shadow(0)};
      row.push_back(previewSheet(first, unit, 1));
    }
    gallery.push_back(stackImages(row, true));
  }
  testing::writePreview(*dir / "buildings_gallery.png", enlarge(stackImages(gallery, false), 2));
  {
    std::vector<RgbImage> rows;
    for (Side side : kAllSides) {
      std::vector<RgbImage> row;
      for (VehicleRole role : kAllVehicleRoles) {
        const VehicleArt art = paintVehicle(role, side, gameVoxelNormals());
        // The body is always drawn, while turret and barrel are optional. The pointers lead into
        // art, so art has to outlive parts.
        std::vector<const VoxelSectionArt*> parts{&art.body};
        if (art.turret) parts.push_back(&*art.turret);
        if (art.barrel) parts.push_back(&*art.barrel);
        std::vector<RgbImage> views;
        for (int step : {0, 20, 44}) {
          // Every view gets a fresh image of the same size and the same origin (60, 55), so the
          // model stays in place from one step to the next.
          IndexedImage image(120, 90);
          voxelScene(parts, step).render(image, 60, 55);
          views.push_back(previewImage(image, unit));
          // The same view serves twice: in this vehicle's own strip and in the side's row of the
          // gallery.
          row.push_back(views.back());
        }
        testing::writePreview(*dir / (std::string(vehicleImageName(role, side)) + "_voxels.png"),
                              enlarge(stackImages(views, true), 4));
      }
      rows.push_back(stackImages(row, true));
    }
    testing::writePreview(*dir / "vehicles_gallery.png", enlarge(stackImages(rows, false), 2));
  }
  // Frames hold palette indices, not colours, so each group below has to be previewed with the
  // palette it was painted for.
  const ArtPalette iso = makePalette(PaletteKind::Iso), overlay = makePalette(PaletteKind::Overlay),
                   anim = makePalette(PaletteKind::Anim);
  {
    std::vector<RgbImage> rows;
    for (Mineral mineral : {Mineral::Ore, Mineral::Gems}) {
      for (int variant = 0; variant < 2; ++variant)
        rows.push_back(previewSheet(paintMineral(mineral, variant), overlay, 12));
    }
    testing::writePreview(*dir / "minerals.png", enlarge(stackImages(rows, false), 3));
  }
  for (Side side : kAllSides) {
    testing::writePreview(*dir / (side == Side::Allied ? "wall_allied.png" : "wall_soviet.png"),
                          enlarge(previewSheet(paintWall(side), unit, 16), 2));
  }
  {
    std::vector<RgbImage> row;
    for (TerrainObjectKind kind : kAllTerrainObjectKinds) {
      for (int variant = 0; variant < 3; ++variant)
        row.push_back(previewSheet(paintTerrainObject(kind, variant), iso, 1));
    }
    testing::writePreview(*dir / "terrain_objects.png", enlarge(stackImages(row, true), 3));
  }
  {
    std::vector<RgbImage> rows;
    for (EffectKind kind : kAllEffectKinds) rows.push_back(previewSheet(paintEffect(kind), anim, 18));
    testing::writePreview(*dir / "effects.png", enlarge(stackImages(rows, false), 2));
  }
  {
    const auto sets = paintTemperateTileSets();
    std::vector<RgbImage> rows;
    for (const TileSetArt& set : sets) {
      int count = 0;
      // A tile can have several files and each gets its own slot, so the strip's width follows
      // from the number of files, not of tiles. Ten files need 10 * 66 + 6 = 666 pixels: slots
      // start at x 3 and the last one ends at 663, which leaves the same margin on the right.
      for (const TileArt& tile : set.tiles) count += static_cast<int>(tile.files.size());
      IndexedImage image(count * 66 + 6, 110);
      int x = 3;
      for (const TileArt& tile : set.tiles) {
        for (const TileTemplateArt& file : tile.files) {
          // Only the first cell of each file is drawn, and it must be present because it is
          // dereferenced unchecked.
          drawTileCell(image, *file.cells.front(), x, 75);
          x += 66;
        }
      }
      rows.push_back(previewImage(image, iso));
    }
    testing::writePreview(*dir / "tiles.png", enlarge(stackImages(rows, false), 2));
    // A small patch of ground: clear variants with a road crossing and a pond.
    IndexedImage patch(560, 300);
    for (int ry = 0; ry < 9; ++ry) {
      for (int rx = 0; rx < 9; ++rx) {
        // Spreads six variants over the ground without a random source, so each run gives the same
        // patch: rx 2, ry 1 picks (14 + 3) % 6 = 5 and its neighbour rx 3, ry 1 picks 24 % 6 = 0.
        // The tile needs at least six files.
        const TileCellArt* cell =
            &*sets[0].tiles[0].files[static_cast<size_t>((rx * 7 + ry * 3) % 6)].cells.front();
        // The road runs along row 4 and column 4. Where they meet, at rx 4 and ry 4, the crossing
        // piece takes the place of the straight one.
        if (ry == 4)
          cell = &*sets[5].tiles[rx == 4 ? 2 : 0].files[0].cells.front();
        else if (rx == 4)
          cell = &*sets[5].tiles[1].files[0].cells.front();
        // The pond fills the 3 by 3 corner from 6 to 8, with edge pieces along rx 5 and ry 5 and a
        // corner piece where those meet. All of these cells have rx and ry of at least 5, so this
        // second chain never overwrites the road.
        if (rx >= 6 && ry >= 6)
          cell = &*sets[3].tiles[0].files[0].cells.front();
        else if (rx == 5 && ry >= 6)
          cell = &*sets[4].tiles[0].files[0].cells.front();
        else if (ry == 5 && rx >= 6)
          cell = &*sets[4].tiles[1].files[0].cells.front();
        else if (rx == 5 && ry == 5)
          cell = &*sets[4].tiles[8].files[0].cells.front();
        // One step in rx moves 30 right and 15 down, one step in ry 30 left and 15 down. Over the
        // 9 by 9 cells x runs from 250 - 240 = 10 to 490 and y from 20 to 260, so a larger patch
        // also needs a larger image.
        drawTileCell(patch, *cell, 250 + (rx - ry) * 30, 20 + (rx + ry) * 15);
      }
    }
    testing::writePreview(*dir / "ground_patch.png", enlarge(previewImage(patch, iso), 2));
  }
  {
    const ArtPalette cameo = makePalette(PaletteKind::Cameo);
    std::vector<RgbImage> rows;
    // One row per side: buildings, then infantry, then vehicles, and the wall last.
    for (Side side : kAllSides) {
      std::vector<RgbImage> row;
      for (BuildingRole role : kAllBuildingRoles)
        row.push_back(previewSheet(paintBuildingCameo(role, side), cameo, 1));
      for (InfantryRole role : kAllInfantryRoles)
        row.push_back(previewSheet(paintInfantryCameo(role, side), cameo, 1));
      for (VehicleRole role : kAllVehicleRoles)
        row.push_back(previewSheet(paintVehicleCameo(paintVehicle(role, side, gameVoxelNormals()), side), cameo, 1));
      row.push_back(previewSheet(paintWallCameo(side), cameo, 1));
      rows.push_back(stackImages(row, true));
    }
    testing::writePreview(*dir / "cameos.png", enlarge(stackImages(rows, false), 2));
  }
  {
    // A few real files, for trying `veldrun inspect` and `veldrun convert` on them.
    const auto files = *dir / "files";
    std::filesystem::create_directories(files);
    // The stream is a temporary, so the file is closed at the end of the statement and complete
    // before the next one is saved.
    auto save = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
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
    // Relies on the heavy tank having a turret, as the optional is dereferenced unchecked.
    save("htnktur.vxl", vxlFileBytes(*tank.turret));
    const auto sets = paintTemperateTileSets();
    save("cliff01.tem", tmpFileBytes(sets[2].tiles[0].files[0]));
    save("clear01.tem", tmpFileBytes(sets[0].tiles[0].files[0]));
  }
  for (Side side : kAllSides) {
    for (InfantryRole role : kAllInfantryRoles) {
      const ArtSheet sheet = paintInfantry(role, side);
      ArtSheet standing = sheet;
      // Shadows follow all the pictures, so picture i has its shadow at pictureCount() + i. Taking
      // the first 8 of each half keeps that layout in the shorter sheet: pictures at 0 to 7,
      // shadows at 8 to 15.
      standing.frames.assign(sheet.frames.begin(), sheet.frames.begin() + 8);
      standing.frames.insert(standing.frames.end(), sheet.frames.begin() + sheet.pictureCount(),
                             sheet.frames.begin() + sheet.pictureCount() + 8);
      testing::writePreview(*dir / (std::string(infantryImageName(role, side)) + "_standing.png"),
                            previewSheet(standing, unit, 8, 6));
      testing::writePreview(*dir / (std::string(infantryImageName(role, side)) + ".png"),
                            previewSheet(sheet, unit, 8, 3));
    }
  }
}

}  // namespace
}  // namespace veldrun::demo
