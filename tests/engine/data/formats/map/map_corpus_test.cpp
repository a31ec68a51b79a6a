// The real maps of the corpus: they decode without a warning, their previews
// become PNG files, and writing them back gives the same model.
#include <gtest/gtest.h>

#include "common/log.h"
#include "engine/data/formats/map/map_file.h"
#include "engine/data/formats/map/map_writer.h"
#include "engine/data/formats/png_writer.h"
#include "support/test_paths.h"

namespace veldrun {
namespace {

// What a map must decode to. A width of 0 means that the size is not checked for that map.
struct CorpusMap {
  const char* file;
  TheaterType theater;
  int width;
  int height;
  size_t startingLocations;
};

constexpr CorpusMap kMaps[] = {
    {"blitz_spark.map", TheaterType::Temperate, 45, 70, 2},
    {"2_lake_blitzen.map", TheaterType::Snow, 0, 0, 2},
    {"8_cliffs_of_mongolia.map", TheaterType::Desert, 0, 0, 8},
};

TEST(MapCorpus, RealMapsDecodeWriteAndDecodeAgain) {
  // The macro provides the variable corpus, used below as the directory of the maps.
  VELDRUN_REQUIRE_CORPUS(corpus);
  for (const CorpusMap& expected : kMaps) {
    SCOPED_TRACE(expected.file);
    VirtualFile file = VirtualFile::fromRealFile((corpus / expected.file).string());
    // Has to exist before the map is decoded, or warnings logged during decoding would be missed.
    LogCapture log;
    MapFile map = MapFile::fromVirtualFile(file);
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
    EXPECT_EQ(map.theaterType, expected.theater);
    if (expected.width) {
      EXPECT_EQ(map.fullSize, (MapRect{0, 0, expected.width, expected.height}));
    }
    EXPECT_EQ(map.startingLocations.size(), expected.startingLocations);
    // The tile table has no holes. A 45 x 70 map has 2 * 45 - 1 = 89 columns and 70 rows, so 6230
    // tiles.
    EXPECT_EQ(map.tiles.all().size(), static_cast<size_t>(map.tiles.columns() * map.tiles.rows()));
    EXPECT_GT(map.maxTileNum, 0);
    EXPECT_FALSE(map.overlays.empty());
    EXPECT_FALSE(map.triggers.empty());
    // Triggers that end up with no tag are dropped while decoding, so each one kept must have one.
    for (const MapTrigger& trigger : map.triggers) EXPECT_TRUE(trigger.tag.has_value()) << trigger.id;

    std::optional<MapPreview> preview = map.decodePreviewImage();
    ASSERT_TRUE(preview.has_value());
    std::vector<uint8_t> png = encodePng(preview->rgb, preview->width, preview->height, 3);
    EXPECT_GT(png.size(), 100u);

    // The round trip compares decoded models, not text, so the writer may lay out the file
    // differently.
    MapFile again(writeMapFile(map));
    EXPECT_TRUE(again.contents() == map.contents());
    EXPECT_EQ(again.decodePreviewImage(), preview);
  }
}

}  // namespace
}  // namespace veldrun
