// Real community art from the corpus, read with our decoders.
#include <gtest/gtest.h>

#include <fstream>

#include "common/log.h"
#include "engine/data/formats/palette/palette.h"
#include "engine/data/formats/png_writer.h"
#include "engine/data/formats/shp/image_utils.h"
#include "support/test_paths.h"

namespace veldrun {
namespace {

TEST(CorpusArt, ScreenImageDrawsWithItsPalette) {
  VELDRUN_REQUIRE_CORPUS(corpus);
  LogCapture capture;
  Palette palette = Palette::fromFile(VirtualFile::fromRealFile((corpus / "mplsobs.pal").string()));
  ShpFile shp = ShpFile::fromVirtualFile(VirtualFile::fromRealFile((corpus / "ls800obs.shp").string()));
  EXPECT_EQ(capture.count(LogLevel::Warn), 0u);
  ASSERT_EQ(shp.numImages(), 1);
  EXPECT_EQ(shp.width(), 800);
  EXPECT_EQ(shp.height(), 600);
  ASSERT_TRUE(shp.images()[0].hasData());

  Bitmap canvas = convertShpToCanvas(shp, palette);
  size_t opaque = 0, coloured = 0;
  std::span<const uint8_t> rgba = canvas.data();
  for (size_t i = 0; i < rgba.size(); i += 4) {
    opaque += rgba[i + 3] == 255;
    coloured += rgba[i] + rgba[i + 1] + rgba[i + 2] > 0;
  }
  EXPECT_GT(opaque, rgba.size() / 4 / 2);  // a full-screen picture, not a sprite
  EXPECT_GT(coloured, opaque / 4);
  // Left in the system's temporary folder (never in the checkout: it is drawn from corpus data) for a
  // person to look at.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "veldrun-corpus-output";
  std::filesystem::create_directories(folder);
  writePng(folder / "ls800obs.png", canvas.data(), canvas.width(), canvas.height(), 4);
}

}  // namespace
}  // namespace veldrun
