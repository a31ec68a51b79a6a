/*
 * Checks which file name ImageFinder settles on for an art name, and what it does when no such
 * file exists. An in-memory set of names takes the place of the mounted archives, so a case
 * controls exactly which candidates the finder can see. The finder keeps using that source, which
 * therefore has to live as long as the finder.
 */
#include "engine/data/theater/image_finder.h"

#include <gtest/gtest.h>

#include <set>

namespace veldrun {
namespace {

class FakeImages : public ImageSource {
 public:
  explicit FakeImages(std::set<std::string> names) : names_(std::move(names)) {}
  bool has(const std::string& name) override { return names_.contains(name); }
  std::shared_ptr<const ShpFile> get(const std::string& name) override {
    // The image is empty but carries the requested name, so filename() reveals which candidate the
    // finder chose.
    return has(name) ? std::make_shared<ShpFile>(name) : nullptr;
  }

 private:
  std::set<std::string> names_;
};

TEST(ImageFinder, NewTheaterSubstitution) {
  const TheaterSettings& temperate = getTheaterSettings(EngineType::YurisRevenge, TheaterType::Temperate);
  const TheaterSettings& snow = getTheaterSettings(EngineType::YurisRevenge, TheaterType::Snow);
  struct Case {
    const TheaterSettings* theater;
    std::set<std::string> files;
    const char* image;
    bool theaterFlag;
    bool newTheater;
    const char* expected;
  };
  // Snow's letter is A, so GTCONST becomes gaconst.shp, then falls back to ggconst.shp, and with
  // neither present keeps its own name, gtconst.shp. A set theaterFlag replaces .shp with the
  // theater's extension, here .sno.
  const Case cases[] = {
      {&temperate, {"gtconst.shp"}, "GTCONST", false, false, "gtconst.shp"},
      {&snow, {"gaconst.shp", "ggconst.shp"}, "GTCONST", false, false, "gaconst.shp"},
      {&snow, {"ggconst.shp"}, "GTCONST", false, false, "ggconst.shp"},
      {&snow, {}, "GTCONST", false, false, "gtconst.shp"},
      {&snow, {"gaconst.shp"}, "gtconst", false, false, "gtconst.shp"},  // lower case: only with NewTheater
      {&snow, {"gaconst.shp"}, "gtconst", false, true, "gaconst.shp"},
      {&snow, {"caconst.shp"}, "CXCONST", false, false, "cxconst.shp"},  // second letter is neither A nor T
      {&snow, {"tree01.sno"}, "TREE01", true, false, "tree01.sno"},
      {&snow, {"xasmth.sno"}, "XTSMTH", true, true, "xasmth.sno"},
  };
  for (const Case& c : cases) {
    FakeImages images(c.files);
    ImageFinder finder(images, *c.theater);
    EXPECT_EQ(finder.getFilename(c.image, c.theaterFlag, c.newTheater), c.expected) << c.image;
  }
}

TEST(ImageFinder, FindFailsWithMissingImageError) {
  FakeImages images({"e1.shp"});
  ImageFinder finder(images, getTheaterSettings(EngineType::RedAlert2, TheaterType::Temperate));
  EXPECT_EQ(finder.findByObjectArt({"E1", false, false})->filename(), "e1.shp");
  // tryFind answers a missing image with null, where find throws.
  EXPECT_EQ(finder.tryFind("E2", false, false), nullptr);
  try {
    finder.find("E2", false, false);
    ADD_FAILURE();
  } catch (const MissingImageError& e) {
    EXPECT_STREQ(e.what(), "No image file found for artName=\"E2\" (file=e2.shp)");
  }
}

}  // namespace
}  // namespace veldrun
