// Not a check: draws every demo map at full size as PNG when
// VELDRUN_DEMO_DUMP_DIR is set, for people to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "demo/art/art_preview.h"
#include "demo/art/interface_painter.h"
#include "demo/maps/map_designs.h"
#include "demo/maps/map_preview.h"
#include "demo/sprites/object_sprites.h"
#include "engine/data/formats/png_writer.h"

namespace veldrun::demo {
namespace {

TEST(DemoContentDump, DrawsEveryMap) {
  const char* dir = std::getenv("VELDRUN_DEMO_DUMP_DIR");
  // An unset variable and an empty one both end the test here. GTEST_SKIP returns from the test
  // body, so no folder is created and nothing is painted in an ordinary run.
  if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "VELDRUN_DEMO_DUMP_DIR is not set";
  std::filesystem::create_directories(dir);
  // The art below keeps a pointer to this catalog, so the catalog has to stay alive until the last
  // map is drawn.
  const TileCatalog catalog(paintTemperateTileSets());
  const MapDecorations painted = paintMapDecorations();
  const PreviewArt art{&catalog, painted.overlays, painted.terrainObjects, makePalette(PaletteKind::Iso)};
  for (const MapDesign& design : demoMapDesigns()) {
    const TerrainPlan plan = buildTerrain(design);
    const IndexedImage picture =
        renderMapPicture(plan.grid(), plan.tiles(catalog), plan.overlays(), plan.terrainObjects(), art);
    // The picture holds palette indices, not colours. They are resolved with the same palette that
    // the art carries, since another one would give the right shapes in wrong colours.
    const RgbImage rgb = previewImage(picture, art.palette, {0, 0, 0});
    // The section names the file, so two designs sharing a section would be written to the same
    // path.
    writePng(std::filesystem::path(dir) / (design.section + ".png"), rgb.pixels, rgb.width, rgb.height, 3);
  }
}

TEST(DemoContentDump, DrawsTheEngineArt) {
  const char* dir = std::getenv("VELDRUN_DEMO_DUMP_DIR");
  if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "VELDRUN_DEMO_DUMP_DIR is not set";
  std::filesystem::create_directories(dir);
  const ArtPalette unit = makePalette(PaletteKind::Unit);
  auto save = [&](const std::string& name, const RgbImage& image) {
    writePng(std::filesystem::path(dir) / name, image.pixels, image.width, image.height, 3);
  };
  save("title.png", previewSheet(paintTitleScreen(), unit, 1));
  // The shroud is coloured with the Iso palette, while the title and the animations use the Unit
  // one.
  save("shroud.png", enlarge(previewSheet(paintShroud(), makePalette(PaletteKind::Iso), 8), 3));
  std::vector<RgbImage> rows;
  for (InterfaceAnim kind : kAllInterfaceAnims)
    rows.push_back(previewSheet(paintInterfaceAnim(kind), unit, 10));
  save("engine_anims.png", enlarge(stackImages(rows, false), 3));
}

}  // namespace
}  // namespace veldrun::demo
