// The program's window as a user meets it, on the X display or a virtual
// one: the splash at frame 1, then the first screen, letterboxed as the
// viewport says; the first screen lists the demo maps; a scripted click
// opens a map in the map viewer, whose picture shows the map's terrain;
// Ctrl+R runs the start-up again; a broken preferences file is set aside;
// and a start that lacks its game files stops with the reason.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

#include "demo/maps/map_designs.h"
#include "engine/app/prefs/local_prefs.h"
#include "engine/app/startup/lost_import_file.h"
#include "support/png_file.h"
#include "support/process.h"
#include "support/test_paths.h"

namespace veldrun::app {
namespace {

namespace fs = std::filesystem;
using testing::PngPicture;

// How a window can be had here: the display there is, or a virtual one;
// nullopt when neither.
std::optional<std::string> displayPrefix() {
  const char* display = std::getenv("DISPLAY");
  if (display && *display) return std::string();
  if (testing::runCommand("command -v xvfb-run >/dev/null").exitCode == 0)
    return std::string("xvfb-run -a -s '-screen 0 1920x1080x24' ");
  return std::nullopt;
}

// The window of the program over `data`, with `arguments`.
testing::ProcessResult runWindow(const fs::path& data, const std::string& arguments) {
  // The GL driver's allocations at exit are not ours to check for leaks.
  return testing::runCommand(fmt::format("{}env ASAN_OPTIONS=detect_leaks=0 '{}' --data-dir '{}' {} 2>&1",
                                         *displayPrefix(), VELDRUN_EXECUTABLE, data.string(), arguments));
}

nlohmann::json readJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

PngPicture readPicture(const fs::path& file) {
  std::optional<PngPicture> picture = testing::readPng(file);
  if (!picture) ADD_FAILURE() << "no picture " << file;
  return picture.value_or(PngPicture{});
}

bool isBlack(const PngPicture::Pixel& p) {
  return p.r == 0 && p.g == 0 && p.b == 0;
}

// The interface's own background (the theme's), give or take rounding.
bool isBackground(const PngPicture::Pixel& p) {
  return std::abs(p.r - 13) <= 2 && std::abs(p.g - 15) <= 2 && std::abs(p.b - 20) <= 2;
}

// Pixels of a rectangle whose green stands above red and blue: grass.
double grassShare(const PngPicture& picture, int x0, int y0, int x1, int y1) {
  int grass = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const PngPicture::Pixel p = picture.at(x, y);
      grass += p.g > p.r + 10 && p.g > p.b + 10;
    }
  return static_cast<double>(grass) / ((x1 - x0) * (y1 - y0));
}

// The splash: black, its loading text light in the lower middle.
void expectSplash(const PngPicture& picture) {
  EXPECT_TRUE(isBlack(picture.at(picture.width / 2, picture.height / 3)));
  int light = 0;
  for (int y = picture.height * 3 / 4; y < picture.height * 5 / 6; ++y)
    for (int x = picture.width / 3; x < picture.width * 2 / 3; ++x) light += picture.at(x, y).r > 150;
  EXPECT_GT(light, 50) << "no loading text";
}

// The first screen: black bars of `bar` pixels left and right, the
// interface's background right inside them.
void expectPillarboxed(const PngPicture& picture, int bar) {
  const int bottom = picture.height - 3;  // the margin below the footer
  EXPECT_TRUE(isBlack(picture.at(bar / 2, picture.height / 2)));
  EXPECT_TRUE(isBlack(picture.at(bar - 1, bottom)));
  EXPECT_TRUE(isBackground(picture.at(bar, bottom)));
  EXPECT_TRUE(isBackground(picture.at(picture.width - bar - 1, bottom)));
  EXPECT_TRUE(isBlack(picture.at(picture.width - bar, bottom)));
  EXPECT_TRUE(isBlack(picture.at(picture.width - bar / 2, picture.height / 2)));
}

std::vector<std::string> listedMaps(const nlohmann::json& dump) {
  std::vector<std::string> titles;
  for (const nlohmann::json& widget : dump["widgets"]["children"]) {
    if (widget.value("id", "") != "maps") continue;
    for (const nlohmann::json& item : widget["children"]) titles.push_back(item["text"]);
  }
  return titles;
}

class WindowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!displayPrefix()) GTEST_SKIP() << "no X display and no xvfb-run";
  }
  testing::TempDir dir_;
  fs::path data_ = dir_ / "data";
  std::string at(const char* name) const { return (dir_ / name).string(); }
};

TEST_F(WindowRun, At720pTheSplashThenTheMapsThenTheViewerThenARestart) {
  std::ofstream(dir_ / "script.txt") << "at 3 click @map:ridgeway.map\n"
                                        "at 5 key R ctrl\n"
                                        "at 8 quit\n";
  const testing::ProcessResult run = runWindow(
      data_, fmt::format("--window 1280x720 --non-interactive --script '{}' --screenshot-at frame:1='{}' "
                         "--screenshot-at frame:2='{}' --ui-dump frame:2='{}' --screenshot-at frame:4='{}' "
                         "--ui-dump frame:4='{}' --ui-dump frame:7='{}'",
                         at("script.txt"), at("splash.png"), at("maps.png"), at("maps.json"),
                         at("viewer.png"), at("viewer.json"), at("restarted.json")));
  ASSERT_EQ(run.exitCode, 0) << run.output;

  expectSplash(readPicture(dir_ / "splash.png"));

  const nlohmann::json maps = readJson(dir_ / "maps.json");
  EXPECT_EQ(maps["screen"], "map-list");
  EXPECT_EQ(maps["viewport"]["logical"], nlohmann::json({1024, 768}));
  EXPECT_EQ(maps["viewport"]["display"], nlohmann::json({960, 720}));
  EXPECT_EQ(maps["viewport"]["offset"], nlohmann::json({160, 0}));
  std::vector<std::string> titles;
  for (const demo::MapDesign& design : demo::demoMapDesigns()) titles.push_back(design.title);
  const std::vector<std::string> listed = listedMaps(maps);
  ASSERT_EQ(listed.size(), titles.size());
  for (size_t i = 0; i < titles.size(); ++i) EXPECT_EQ(listed[i].rfind(titles[i], 0), 0u) << listed[i];
  expectPillarboxed(readPicture(dir_ / "maps.png"), 160);

  const nlohmann::json viewer = readJson(dir_ / "viewer.json");
  EXPECT_EQ(viewer["screen"], "map-viewer");
  EXPECT_NE(viewer.dump().find("Ridgeway"), std::string::npos);
  // Below the viewer's bar, the map's terrain: mostly grass.
  const PngPicture picture = readPicture(dir_ / "viewer.png");
  EXPECT_GT(grassShare(picture, 160 + 100, 200, 1120 - 100, 600), 0.5);
  EXPECT_TRUE(isBlack(picture.at(80, 360)));

  EXPECT_EQ(readJson(dir_ / "restarted.json")["screen"], "map-list");

  // Without ra2.mix, a start that may not ask stops and says why.
  testing::loseImportedFile(shell::AppData(data_.string()), "ra2.mix");
  const testing::ProcessResult lacking = runWindow(data_, "--non-interactive --quit-after-frames 5");
  EXPECT_EQ(lacking.exitCode, 1) << lacking.output;
  EXPECT_NE(lacking.output.find(
                "A required game file is missing: Required Red Alert 2 archives are missing: ra2.mix"),
            std::string::npos)
      << lacking.output;
  EXPECT_NE(lacking.output.find("veldrun import-game DIR"), std::string::npos) << lacking.output;
}

TEST_F(WindowRun, At1080pWithBrokenPreferencesTheStartGoesOnWithDefaults) {
  fs::create_directories(data_);
  std::ofstream(data_ / kPreferencesFile) << "{\"_ra2_active_content\": \"mod:gone\", \x01\x02";
  const testing::ProcessResult run = runWindow(
      data_, fmt::format("--window 1920x1080 --non-interactive --quit-after-frames 2 --screenshot-at "
                         "frame:1='{}' --screenshot-at frame:2='{}' --ui-dump frame:2='{}'",
                         at("splash.png"), at("maps.png"), at("maps.json")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  expectSplash(readPicture(dir_ / "splash.png"));
  const nlohmann::json maps = readJson(dir_ / "maps.json");
  EXPECT_EQ(maps["screen"], "map-list");
  EXPECT_EQ(maps["viewport"]["scale"], 1.40625);
  EXPECT_EQ(maps["viewport"]["offset"], nlohmann::json({240, 0}));
  expectPillarboxed(readPicture(dir_ / "maps.png"), 240);
  EXPECT_TRUE(fs::exists(data_ / (std::string(kPreferencesFile) + ".broken")));
  EXPECT_EQ(LocalPrefs(data_ / kPreferencesFile).get("_ra2_active_content"), std::nullopt);
}

}  // namespace
}  // namespace veldrun::app
