// The light multiplier of each lighting type, cell lights from lit
// buildings, and timed effects taking over the map's light by priority.
#include <gtest/gtest.h>

#include "engine/render/lighting/building_lights.h"
#include "engine/render/lighting/lighting_effects.h"

namespace veldrun::render {
namespace {

// The expected values are sums and products of decimals that binary doubles cannot hold exactly,
// hence the small tolerance instead of equality.
void expectLight(const glm::dvec3& got, const glm::dvec3& expected, const char* what) {
  EXPECT_NEAR(got.r, expected.r, 1e-9) << what;
  EXPECT_NEAR(got.g, expected.g, 1e-9) << what;
  EXPECT_NEAR(got.b, expected.b, 1e-9) << what;
}

TEST(Lighting, EachTypeAddsToTheOnesBelowIt) {
  Lighting lighting(
      MapLighting{.level = 0.032, .ambient = 1, .red = 0.5, .green = 1, .blue = 1, .ground = 0.1});
  const MapPoint cell{3, 4};
  // The light adds 0.2 to the red tint, takes 2 from green, leaves blue alone and adds 0.3 to the
  // brightness.
  lighting.addTileLight(cell, {0.2, -2, 0, 0.3});
  struct Case {
    LightingType type;
    glm::dvec3 expected;
    const char* what;
  };
  // Ambient 1 less ground 0.1 is 0.9, and height 4 adds 0.032 × 4 = 0.128, which makes 1.028. The
  // cell's 0.3 lifts that to 1.328. The full type then multiplies by the tint: red is 0.5 + 0.2 =
  // 0.7, blue stays 1, and green is 1 − 2 = −1, which is held at 0.
  const double level = 0.9 + 0.032 * 4;
  const Case cases[] = {
      {LightingType::None, {1, 1, 1}, "none"},
      {LightingType::Global, {0.9, 0.9, 0.9}, "ambient less ground, untinted"},
      {LightingType::Level, {level, level, level}, "plus the height's light"},
      {LightingType::Ambient, {level + 0.3, level + 0.3, level + 0.3}, "plus the cell's light"},
      {LightingType::Full, {0.7 * (level + 0.3), 0, level + 0.3}, "tinted; a negative light never below 0"},
      {LightingType::Default, {0.7 * (level + 0.3), 0, level + 0.3}, "as full"},
  };
  for (const Case& c : cases) expectLight(lighting.compute(c.type, cell, 4), c.expected, c.what);
  // With nothing set, the map has ambient 1, a height step of 0.032 and a neutral tint, so height
  // 4 gives 1 + 0.128. The global type leaves the height out and gives 1.
  expectLight(Lighting(MapLighting{}).compute(LightingType::Full, cell, 4), {1.128, 1.128, 1.128},
              "default light at height 4");
  expectLight(Lighting(MapLighting{}).compute(LightingType::Global, cell, 4), {1, 1, 1}, "default, global");
}

TEST(Lighting, ChangesAreAnnouncedByCellOrWhole) {
  Lighting lighting(MapLighting{});
  // Building a Lighting does not itself count as a change.
  EXPECT_TRUE(lighting.takeChanges().empty());
  const TileLight lamp{1, 1, 1, 0.5};
  lighting.addTileLight({1, 1}, lamp);
  // The cell was already touched by addTileLight; whichever of the two calls reports it, it must
  // be listed once.
  lighting.forceUpdate({{1, 1}});
  LightingChange change = lighting.takeChanges();
  EXPECT_FALSE(change.everything);
  ASSERT_EQ(change.cells.size(), 1u);
  // Removal is given the same values that were added, and at height 0 the cell must return to the
  // plain ambient of 1.
  lighting.removeTileLight({1, 1}, lamp);
  expectLight(lighting.compute(LightingType::Ambient, {1, 1}, 0), {1, 1, 1}, "light removed");
  // An override alters the light of the whole map, so it is announced by the flag and not cell by
  // cell.
  lighting.applyAmbientOverride(MapLighting{.ambient = 2});
  EXPECT_TRUE(lighting.takeChanges().everything);
  EXPECT_DOUBLE_EQ(lighting.current().ambient, 2);
}

TEST(BuildingLights, FadeWithDistanceWithinTheirReach) {
  // A visibility of 1024 reaches 4 cells. At distance 2 half the reach is used up, so intensity
  // falls from 0.8 to 0.4 and red from 0.5 to 0.25; the tint fades along with the brightness.
  LightSource lamp{.visibility = 1024, .intensity = 0.8, .red = 0.5};
  const auto lights = buildingTileLights(lamp, {10, 10});
  // The result points into lights and is null for a cell without an entry, so the tests assert it
  // before they read through it.
  auto at = [&](MapPoint cell) -> const TileLight* {
    for (const auto& [c, light] : lights) {
      if (c == cell) return &light;
    }
    return nullptr;
  };
  ASSERT_TRUE(at({10, 10}));
  EXPECT_DOUBLE_EQ(at({10, 10})->intensity, 0.8) << "full at its own cell";
  ASSERT_TRUE(at({12, 10}));
  EXPECT_DOUBLE_EQ(at({12, 10})->intensity, 0.4) << "half at distance 2";
  EXPECT_DOUBLE_EQ(at({12, 10})->red, 0.25);
  EXPECT_TRUE(at({13, 12})) << "distance 3.6";
  EXPECT_FALSE(at({14, 10})) << "distance 4 is out of reach";
  lamp.intensity = 0.0005;
  EXPECT_TRUE(buildingTileLights(lamp, {10, 10}).empty()) << "too faint to count";
}

TEST(LightingEffects, TheHighestPriorityEffectLightsTheMapUntilItEnds) {
  Lighting lighting(MapLighting{.ambient = 1});
  LightingDirector director(lighting);
  MapLighting ion{.ambient = 0.4, .forceTint = true};
  bool cloudsDone = false;
  // The storm has no duration here; it asks the callback whether its clouds are gone. The lambda
  // captures the flag by reference, so setting it later in the test ends the effect.
  director.addEffect(std::make_unique<LightningStormLight>(ion, 10, [&] { return cloudsDone; }));
  EXPECT_DOUBLE_EQ(lighting.current().ambient, 0.4) << "the storm's light at once";
  director.addEffect(std::make_unique<NuclearFlash>());
  // The second argument is a speed that multiplies the elapsed seconds. After 0.15 seconds the
  // ambient is 1.75, halfway between 1 and the 2.5 it is later held at.
  director.update(0.15, 1);
  EXPECT_NEAR(lighting.current().ambient, 1.75, 1e-9) << "the flash wins while it runs, rising";
  director.update(1.0, 2);  // two seconds of effect time
  EXPECT_NEAR(lighting.current().ambient, 2.5, 1e-9) << "held";
  // By now 0.15 + 2 + 2 = 4.15 seconds of effect time have passed, which is beyond the flash's
  // end. The storm was kept running underneath, so its light returns within the same update.
  director.update(2.0, 1);
  EXPECT_DOUBLE_EQ(lighting.current().ambient, 0.4) << "the flash is over: the storm's light again at once";
  director.update(10, 1);
  EXPECT_EQ(director.running(), 1u) << "the storm waits for its clouds";
  cloudsDone = true;
  director.update(0.1, 1);
  EXPECT_EQ(director.running(), 0u);
  EXPECT_DOUBLE_EQ(lighting.current().ambient, 1) << "the map's own light";
}

TEST(LightingEffects, ASuperweaponLightUsesOnlyItsValidValues) {
  Lighting lighting(MapLighting{.ambient = 1, .red = 1, .green = 1, .blue = 1});
  LightingDirector director(lighting);
  // A negative number and a NaN both count as not given, so red and green keep the map's 1 while
  // ambient and blue are replaced.
  director.addEffect(std::make_unique<SuperWeaponLight>(SuperWeaponLightValues{
      .ambient = 0.5, .red = -1, .green = std::nan(""), .blue = 2, .durationSeconds = 1}));
  EXPECT_DOUBLE_EQ(lighting.current().ambient, 0.5);
  EXPECT_DOUBLE_EQ(lighting.current().red, 1);
  EXPECT_DOUBLE_EQ(lighting.current().green, 1);
  EXPECT_DOUBLE_EQ(lighting.current().blue, 2);
  director.update(1.5, 1);
  EXPECT_DOUBLE_EQ(lighting.current().ambient, 1);
  // Without a duration the effect must not touch the light even for a moment, so the ambient is
  // read before any update.
  director.addEffect(std::make_unique<SuperWeaponLight>(SuperWeaponLightValues{.ambient = 0.1}));
  EXPECT_DOUBLE_EQ(lighting.current().ambient, 1) << "no duration, no light";
}

}  // namespace
}  // namespace veldrun::render
