// Not a check: draws every demo map at full size as PNG when
// VELDRUN_DEMO_DUMP_DIR is set, for people to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "demo/art/art_preview.h"
#include "demo/maps/map_designs.h"
#include "demo/maps/map_preview.h"
#include "demo/sprites/object_sprites.h"
#include "engine/data/formats/png_writer.h"

namespace veldrun::demo {
namespace {

TEST(DemoContentDump, DrawsEveryMap) {
  const char* dir = std::getenv("VELDRUN_DEMO_DUMP_DIR");
  if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "VELDRUN_DEMO_DUMP_DIR is not set";
  std::filesystem::create_directories(dir);
  const TileCatalog catalog(paintTemperateTileSets());
  const MapDecorations painted = paintMapDecorations();
  const PreviewArt art{&catalog, painted.overlays, painted.terrainObjects, makePalette(PaletteKind::Iso)};
  for (const MapDesign& design : demoMapDesigns()) {
    const TerrainPlan plan = buildTerrain(design);
    const IndexedImage picture =
        renderMapPicture(plan.grid(), plan.tiles(catalog), plan.overlays(), plan.terrainObjects(), art);
    const RgbImage rgb = previewImage(picture, art.palette, {0, 0, 0});
    writePng(std::filesystem::path(dir) / (design.section + ".png"), rgb.pixels, rgb.width, rgb.height, 3);
  }
}

}  // namespace
}  // namespace veldrun::demo
