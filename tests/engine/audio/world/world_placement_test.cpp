// Where a world sound is heard from: volume and pan from its place relative
// to the view, as a table of cases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/audio/world/world_placement.h"

namespace veldrun::audio {
namespace {

SoundSpec specOf(uint32_t type, double range = 10) {
  SoundSpec spec;
  spec.name = "Test";
  spec.type = type;
  spec.range = range;
  return spec;
}

// A view centred on cell (50, 50), 1280 x 720 pixels.
const SoundView kView{{50, 50, 0}, 1280, 720};

// A point `cells` cells away from the view's centre along rx (down-right on screen).
WorldPoint awayAlongRx(double cells) {
  return {50 + cells, 50, 0};
}

struct PlacementCase {
  const char* what;
  uint32_t type;
  double range;
  std::optional<WorldPoint> position;
  std::optional<SoundView> view;
  double volume;
  double pan;
};

class WorldPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(WorldPlacement, GivesVolumeAndPan) {
  const PlacementCase& c = GetParam();
  const SoundPlacement placement =
      placeWorldSound(specOf(c.type, c.range), {.baseVolume = 0.8, .position = c.position, .view = c.view});
  EXPECT_NEAR(placement.volume, c.volume, 1e-9) << c.what;
  EXPECT_NEAR(placement.pan, c.pan, 1e-9) << c.what;
}

const double kReach = 10 * std::numbers::sqrt2;

INSTANTIATE_TEST_SUITE_P(
    Cases, WorldPlacement,
    ::testing::Values(
        PlacementCase{"unlimited range at 100 cells is heard in full", kSoundLocal, -2, awayAlongRx(100),
                      kView, 0.8, 0},
        PlacementCase{"range 0 is silent even at the centre", kSoundLocal, 0, awayAlongRx(0), kView, 0, 0},
        PlacementCase{"local at the centre is heard in full", kSoundLocal, 10, awayAlongRx(0), kView, 0.8, 0},
        PlacementCase{"local exactly at range x sqrt 2 is silent", kSoundLocal, 10, awayAlongRx(kReach),
                      kView, 0, 0},
        PlacementCase{"local beyond its reach is silent", kSoundLocal, 10, awayAlongRx(kReach + 5), kView, 0,
                      0},
        PlacementCase{"local at half its reach keeps three quarters", kSoundLocal, 10,
                      awayAlongRx(kReach / 2), kView, 0.8 * 0.75, 0},
        PlacementCase{"local without a view is silent", kSoundLocal, 10, awayAlongRx(0), std::nullopt, 0, 0},
        // One cell along rx is 30 pixels right; the half width is 640 pixels.
        PlacementCase{"screen sound right of centre pans right", kSoundScreen, 10, awayAlongRx(8), kView, 0.8,
                      240.0 / 640},
        PlacementCase{"screen sound left of centre pans left", kSoundScreen, 10, WorldPoint{50, 58, 0}, kView,
                      0.8, -240.0 / 640},
        PlacementCase{"global sound far right pans fully right and is not faded", kSoundGlobal, 10,
                      awayAlongRx(100), kView, 0.8, 1},
        // 64 cells along rx: 1920 px right (1280 outside the view's edge) and 960 px down (600 outside);
        // the fade distance is (1280 + 720) / 6 = 333.3 px, so this is far beyond it.
        PlacementCase{"screen sound far outside the view fades out", kSoundScreen, 10, awayAlongRx(64), kView,
                      0, 1},
        PlacementCase{"a view of no size gives pan 0 and no fade", kSoundScreen, 10, awayAlongRx(64),
                      SoundView{{50, 50, 0}, 0, 0}, 0.8, 0},
        PlacementCase{"a non-finite place is silent", kSoundScreen, 10,
                      WorldPoint{std::numeric_limits<double>::quiet_NaN(), 0, 0}, kView, 0, 0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(WorldPlacement, ScreenFadeFallsLinearlyOutsideTheView) {
  // Straight below the centre: 15 px per cell along rx+ry; the view's lower edge is 360 px down.
  const SoundSpec screen = specOf(kSoundScreen);
  const double fade = (1280.0 + 720.0) / 6;
  for (double beyond : {0.0, fade / 4, fade / 2, fade}) {
    const double cells = (360 + beyond) / 30;  // rx and ry each move this many cells
    const SoundPlacement placement = placeWorldSound(
        screen, {.baseVolume = 1, .position = WorldPoint{50 + cells, 50 + cells, 0}, .view = kView});
    EXPECT_NEAR(placement.volume, 1 - beyond / fade, 1e-9) << beyond << " px beyond the edge";
  }
}

}  // namespace
}  // namespace veldrun::audio
