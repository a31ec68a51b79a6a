// Not a check: writes every kind of demo art as PNG when VELDRUN_ART_DUMP_DIR is set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art_dump.h"
#include "demo/art/building_painter.h"
#include "demo/art/infantry_painter.h"
#include "demo/art/palette_design.h"
#include "demo/art/vehicle_painter.h"
#include "demo/art/voxel_preview.h"
#include "test_normals.h"

namespace veldrun::demo {
namespace {

TEST(DemoArtDump, WritesPreviews) {
  const auto dir = testing::artDumpDir();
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
        const VehicleArt art = paintVehicle(role, side, testNormals());
        std::vector<const VoxelSectionArt*> parts{&art.body};
        if (art.turret) parts.push_back(&*art.turret);
        if (art.barrel) parts.push_back(&*art.barrel);
        for (int step : {8, 24, 40}) {
          IndexedImage image(120, 90);
          voxelScene(parts, step).render(image, 60, 55);
          row.push_back(previewImage(image, unit));
        }
      }
      rows.push_back(stackImages(row, true));
    }
    testing::writePreview(*dir / "vehicles_gallery.png", enlarge(stackImages(rows, false), 2));
  }
  for (Side side : kAllSides) {
    for (InfantryRole role : kAllInfantryRoles) {
      const ArtSheet sheet = paintInfantry(role, side);
      testing::writePreview(*dir / (std::string(infantryImageName(role, side)) + ".png"),
                            previewSheet(sheet, unit, 8, 3));
    }
  }
}

}  // namespace
}  // namespace veldrun::demo
