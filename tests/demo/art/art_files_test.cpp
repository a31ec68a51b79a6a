// Painted art through the format writers and back through the readers.
#include "demo/art/art_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "demo/art/building_painter.h"
#include "demo/art/effect_painter.h"
#include "demo/art/infantry_painter.h"
#include "demo/art/overlay_painter.h"
#include "demo/art/vehicle_painter.h"
#include "engine/data/formats/tmp/tmp_cell_bitmap.h"

namespace veldrun::demo {
namespace {

// Reads the bytes back as an SHP file and compares it with the painted sheet, canvas first and
// then frame by frame. The ASSERTs on size and count come first because the loop indexes the
// file's images by the sheet's frame number.
void expectSameSheet(const ArtSheet& sheet, const std::vector<uint8_t>& bytes) {
  const ShpFile shp = ShpFile::fromVirtualFile(VirtualFile::fromBytes(bytes, "art.shp"));
  ASSERT_EQ(shp.width(), sheet.width);
  ASSERT_EQ(shp.height(), sheet.height);
  // Shadows count too: the file stores them as ordinary images after the pictures.
  ASSERT_EQ(shp.numImages(), static_cast<int>(sheet.frames.size()));
  for (size_t i = 0; i < sheet.frames.size(); ++i) {
    const ArtFrame& f = sheet.frames[i];
    const ShpImage& image = shp.images()[i];
    EXPECT_EQ(image.width, f.width) << i;
    EXPECT_EQ(image.height, f.height) << i;
    // For an empty frame only the size has to survive; its position is not compared.
    if (f.empty()) continue;
    EXPECT_EQ(image.x, f.x) << i;
    EXPECT_EQ(image.y, f.y) << i;
    EXPECT_EQ(image.imageData, f.pixels) << i;
  }
}

TEST(DemoArtFiles, SheetsSurviveTheShpWriterAndReader) {
  const BuildingArt building = paintBuilding(BuildingRole::Barracks, Side::Allied, {2, 2});
  for (const ArtSheet* sheet : {&building.main, &building.bib, &building.lamps}) {
    expectSameSheet(*sheet, shpFileBytes(*sheet));
  }
  const ArtSheet wall = paintWall(Side::Soviet);
  expectSameSheet(wall, shpFileBytes(wall));
  const ArtSheet boom = paintEffect(EffectKind::SmallExplosion);
  expectSameSheet(boom, shpFileBytes(boom));
  // Painting the same wall again must give identical bytes, so neither the painter nor the writer
  // may depend on anything that varies between calls.
  EXPECT_EQ(shpFileBytes(wall), shpFileBytes(paintWall(Side::Soviet)));
}

TEST(DemoArtFiles, PalettesSurviveThePalWriterAndReader) {
  for (PaletteKind kind : {PaletteKind::Unit, PaletteKind::Iso, PaletteKind::Anim, PaletteKind::Cameo}) {
    const ArtPalette art = makePalette(kind);
    const std::vector<uint8_t> bytes = palFileBytes(art);
    ASSERT_EQ(bytes.size(), Palette::kPalFileSize);
    const Palette palette =
        Palette::fromFile(VirtualFile::fromBytes(bytes, std::string(paletteFileName(kind))));
    ASSERT_EQ(palette.colors().size(), 256u);
    // The comparison is exact, so makePalette may only pick channel values that the file can hold
    // without rounding.
    for (int i = 0; i < 256; ++i) {
      const Color c = palette.getColor(i);
      EXPECT_EQ(c.r, art[i].r);
      EXPECT_EQ(c.g, art[i].g);
      EXPECT_EQ(c.b, art[i].b);
    }
  }
}

TEST(DemoArtFiles, VehiclesSurviveTheVxlAndHvaWritersWithTheGameNormals) {
  const NormalTable normals = gameVoxelNormals();
  ASSERT_EQ(normals.size(), 245u);
  const VehicleArt tank = paintVehicle(VehicleRole::HeavyTank, Side::Soviet, normals);
  // Dereferencing turret and barrel relies on the heavy tank having both. Each part becomes a file
  // of its own with a single section.
  for (const VoxelSectionArt* part : {&tank.body, &*tank.turret, &*tank.barrel}) {
    const VxlFile vxl = VxlFile::fromVirtualFile(VirtualFile::fromBytes(vxlFileBytes(*part), "htnk.vxl"));
    ASSERT_EQ(vxl.sections.size(), 1u);
    const VxlSection& section = vxl.sections[0];
    EXPECT_EQ(section.name, part->name);
    EXPECT_EQ(section.normalsMode, kVoxelNormalsMode);
    EXPECT_EQ(section.sizeX, part->sizeX);
    EXPECT_EQ(section.sizeY, part->sizeY);
    EXPECT_EQ(section.sizeZ, part->sizeZ);
    // The art keeps whole-number bounds and the file floats. One axis of each bound is sampled.
    EXPECT_EQ(section.minBounds[2], static_cast<float>(part->minBounds[2]));
    EXPECT_EQ(section.maxBounds[0], static_cast<float>(part->maxBounds[0]));
    std::vector<Voxel> expected;
    for (const ArtVoxel& v : part->voxels) expected.push_back({v.x, v.y, v.z, v.colour, v.normal});
    std::vector<Voxel> read = section.getAllVoxels();
    // The reader need not return voxels in the painter's order, so both lists are sorted by y,
    // then x, then z before they are compared. Colour and normal are not part of the key, which
    // works as long as no position occurs twice.
    auto order = [](const Voxel& a, const Voxel& b) {
      return std::tie(a.y, a.x, a.z) < std::tie(b.y, b.x, b.z);
    };
    std::sort(expected.begin(), expected.end(), order);
    std::sort(read.begin(), read.end(), order);
    EXPECT_EQ(read, expected);
    const HvaFile hva = HvaFile::fromVirtualFile(VirtualFile::fromBytes(hvaFileBytes(*part), "htnk.hva"));
    ASSERT_EQ(hva.frameCount(), 1);
    EXPECT_EQ(hva.sections[0].name, part->name);
    // The animation file adds no movement: a single frame whose matrix leaves the section where it
    // is.
    EXPECT_EQ(hva.sections[0].matrices[0], Matrix4::identity());
  }
}

TEST(DemoArtFiles, TilesSurviveTheTmpWriterAndDrawAsTheRendererDrawsThem) {
  const auto sets = paintTemperateTileSets();
  for (const TileSetArt& set : sets) {
    for (const TileArt& tile : set.tiles) {
      // Each tile is represented by its first file, and that file by its first cell.
      const TileTemplateArt& art = tile.files.front();
      const TmpFile tmp = TmpFile::fromVirtualFile(VirtualFile::fromBytes(tmpFileBytes(art), "tile.tem"));
      ASSERT_EQ(tmp.width, art.width);
      ASSERT_EQ(tmp.images.size(), art.cells.size());
      const TileCellArt& cell = *art.cells[0];
      const TmpImage& read = *tmp.images[0];
      EXPECT_EQ(read.tileData, cell.diamond);
      EXPECT_EQ(read.height, cell.height);
      EXPECT_EQ(read.rampType, cell.rampType);
      EXPECT_EQ(read.terrainType, static_cast<int>(cell.terrain));
      EXPECT_EQ(read.hasExtraData, cell.hasExtra());
      EXPECT_EQ(read.extraData, cell.extra);
      // The reader holds channels as floats from 0 to 1. Adding 0.5 before the cast rounds to the
      // nearest integer, so 199.9999 becomes 200 and not 199.
      EXPECT_EQ(static_cast<int>(read.radarLeft.r * 255.0f + 0.5f), cell.radarLeft.r);
      // The reader's cell drawing agrees with ours pixel for pixel.
      const TmpCellBitmap drawn = drawTmpCell(read, tmp.blockWidth, tmp.blockHeight);
      // Our image takes the size of the reader's bitmap and our cell is drawn at the reader's
      // offset, so equal coordinates mean the same point in both.
      IndexedImage ours(drawn.bitmap.width(), drawn.bitmap.height());
      drawTileCell(ours, cell, drawn.dx, drawn.dy);
      for (int y = 0; y < ours.height; ++y) {
        for (int x = 0; x < ours.width; ++x) {
          // Background pixels are compared as well, so drawing outside the expected shape also
          // fails. ASSERT stops at the first difference instead of reporting every pixel.
          ASSERT_EQ(*drawn.bitmap.pixel(x, y), ours.at(x, y)) << set.setName << " at " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace veldrun::demo
