// `veldrun view --screenshot` draws a demo map offscreen into a PNG of the
// asked size: under the shroud only the first start's surroundings show,
// with --reveal the whole map does; bad input is a usage error.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>

#include "support/process.h"
#include "support/test_paths.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace veldrun {
namespace {

// The GL driver's own allocations at exit are not ours to check.
testing::ProcessResult view(const std::filesystem::path& data, const std::string& arguments) {
  // The trailing 2>&1 merges the error stream into the output, where the tests look for messages.
  // The leak setting is appended to the caller's ASAN_OPTIONS, so the other options stay in force.
  // Only the data path is quoted here; callers quote paths inside the arguments themselves.
  return testing::runCommand(
      fmt::format("ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" {} --data-dir '{}' view {} 2>&1",
                  VELDRUN_EXECUTABLE, data.string(), arguments));
}

// Holds the pixels row by row from the top, four bytes each. At width 640 the pixel (320, 180)
// starts at byte (180 * 640 + 320) * 4 = 462,080. A picture that failed to load is 0 by 0 with no
// bytes, so its size must be checked before either method is called.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  bool black(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
  }
  // Samples every fourth pixel of every fourth row: 160 * 90 = 14,400 samples for 640x360. The
  // divisor equals the number of samples when both sides are multiples of 4. The division rounds
  // down, so a result above 40 takes at least 5,904 black samples.
  int blackShare() const {  // in percent
    // This count hides the method of the same name, which is why the loop calls it through `this`.
    int black = 0;
    for (int y = 0; y < height; y += 4)
      for (int x = 0; x < width; x += 4) black += this->black(x, y);
    return black * 100 / ((height / 4) * (width / 4));
  }
};

Picture load(const std::filesystem::path& png) {
  Picture picture;
  int channels = 0;
  // The final 4 asks for RGBA whatever channels the file has, which the fixed step of four bytes
  // per pixel relies on.
  unsigned char* pixels = stbi_load(png.string().c_str(), &picture.width, &picture.height, &channels, 4);
  // An unreadable file gives an empty picture, which the callers' size assertions then report.
  if (!pixels) return picture;
  picture.rgba.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height * 4);
  stbi_image_free(pixels);
  return picture;
}

// The first run names the map by its file and the second as "Ridgeway", so both ways of naming it
// are exercised.
TEST(ViewVerb, ScreenshotsShowTheStartUnderTheShroudAndTheWholeMapRevealed) {
  testing::TempDir data;
  const std::filesystem::path shrouded = data.path() / "shrouded.png",
                              revealed = data.path() / "revealed.png";
  testing::ProcessResult run =
      view(data.path(), fmt::format("ridgeway.map --size 640x360 --screenshot '{}'", shrouded.string()));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("Wrote"), std::string::npos) << run.output;
  run = view(data.path(),
             fmt::format("Ridgeway --reveal --size 640x360 --zoom 0.8 --screenshot '{}'", revealed.string()));
  ASSERT_EQ(run.exitCode, 0) << run.output;

  const Picture a = load(shrouded), b = load(revealed);
  // These must stop the test on a wrong size, because the pixel checks below would otherwise index
  // past the data or divide by zero.
  ASSERT_EQ(a.width, 640);
  ASSERT_EQ(a.height, 360);
  ASSERT_EQ(b.width, 640);
  EXPECT_FALSE(a.black(320, 180)) << "the start position at the centre is explored";
  EXPECT_GT(a.blackShare(), 40) << "most of the view lies under the shroud";
  EXPECT_LT(b.blackShare(), 5) << "revealed, the map fills the view";
}

TEST(ViewVerb, OpensTheMapInTheWindowAndClosesAfterItsFrames) {
  // A DISPLAY that is set but empty counts as no display.
  const bool display = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
  const bool xvfb = testing::runCommand("command -v xvfb-run >/dev/null").exitCode == 0;
  if (!display && !xvfb) GTEST_SKIP() << "no X display and no xvfb-run";
  testing::TempDir data;
  // An existing display is preferred over xvfb-run. `env` is needed because xvfb-run takes its
  // first argument as the program, so a bare variable assignment there would not work. --frames
  // makes the window close by itself, which lets the command return.
  const testing::ProcessResult run = testing::runCommand(
      fmt::format("{}env ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" {} --data-dir '{}' view ridgeway.map "
                  "--frames 3 2>&1",
                  display ? "" : "xvfb-run -a ", VELDRUN_EXECUTABLE, data.path().string()));
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

// "0x10" reads as two numbers and fails on the range, while "big" and the single "3" already fail
// as number pairs.
TEST(ViewVerb, BadInputIsAUsageError) {
  testing::TempDir data;
  struct Case {
    const char* arguments;
    const char* message;
  };
  const Case cases[] = {
      {"no-such-map.map --screenshot out.png", "No map \"no-such-map.map\""},
      {"ridgeway.map --size 0x10 --screenshot out.png", "--size must lie between"},
      {"ridgeway.map --size big --screenshot out.png", "--size must be two numbers"},
      {"ridgeway.map --camera 3 --screenshot out.png", "--camera must be two numbers"},
  };
  for (const Case& c : cases) {
    const testing::ProcessResult run = view(data.path(), c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.arguments << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace veldrun
