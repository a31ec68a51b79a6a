/*
 * Paints minerals, walls and terrain objects by building small IsoScenes and collecting their
 * rendered frames in a SheetBuilder. Each painter seeds its noise from what it draws, adds
 * materials first and shapes second, and hands the scene to addScene, which renders it on a fresh
 * scratch image with an optional shadow and damage. The order of the addScene calls sets the order
 * of the frames, so the loops in the painters define the sheet's layout.
 */
#include "demo/art/overlay_painter.h"

#include <algorithm>
#include <string>

#include "demo/art/art_random.h"
#include "demo/art/iso_scene.h"
#include "demo/art/weathering.h"

namespace veldrun::demo {
namespace {

// The anchor is the middle of the scratch image, and the painters give SheetBuilder the same point
// that render uses as world origin.
constexpr int kScratch = 160, kAnchor = 80;

// Renders a scene into a sheet frame (and its shadow) on the shared scratch.
void addScene(SheetBuilder& sheet, const IsoScene& scene, bool withShadow, int originX = kAnchor,
              int originY = kAnchor, const DamageStyle* damage = nullptr, uint32_t seed = 0) {
  IndexedImage picture(kScratch, kScratch);
  scene.render(picture, originX, originY);
  // Damage touches the picture alone; the shadow comes from the scene and keeps the intact
  // outline.
  if (damage != nullptr) applyDamage(picture, seed, *damage);
  if (!withShadow) {
    sheet.add(picture);
    return;
  }
  IndexedImage shadow(kScratch, kScratch);
  scene.renderShadow(shadow, originX, originY);
  sheet.add(picture, shadow);
}

}  // namespace

ArtSheet paintMineral(Mineral mineral, int variant) {
  const bool ore = mineral == Mineral::Ore;
  const uint32_t seed = seedFromName(ore ? "ore" : "gems") + static_cast<uint32_t>(variant) * 7919u;
  // Fixed nugget spots per variant; each growth step shows more and larger ones.
  struct Spot {
    int x, y, size;
  };
  std::vector<Spot> spots;
  // All spots are drawn before the growth loop, so nuggets stay in place from frame to frame. The
  // braces below also fix the order of the three draws.
  ArtRandom random(seed);
  for (int i = 0; i < 14; ++i)
    spots.push_back({random.range(5, 25), random.range(5, 25), random.range(2, 4)});
  SheetBuilder sheet(kAnchor, kAnchor);
  for (int value = 0; value < kOreGrowthFrames; ++value) {
    IsoScene scene;
    const Ramp ramp = ore ? ramps::kOre : ramps::kGem;
    const int body = scene.addMaterial({ramp, 1, 11, 10, 0, false, seed});
    const int dark = scene.addMaterial({ore ? ramps::kEarth : ramps::kGem, 5, 13, 8, 0, false, seed + 1});
    // One more nugget per step, up to the 14 spots, and one more pixel of size every fourth step:
    // value 5 shows 7 nuggets, each 1 pixel larger than its spot's size.
    const int count = 2 + value;
    for (int i = 0; i < count && i < static_cast<int>(spots.size()); ++i) {
      const Spot& s = spots[static_cast<size_t>(i)];
      const int size = s.size + value / 4;
      if (ore) {
        // The vertical radius of two thirds exceeds the centre height of half the size, so ore
        // sits partly sunk in the ground.
        scene.addEllipsoid(px(s.x, s.y, size / 2), size * kWorldSub, size * kWorldSub * 2 / 3,
                           i % 4 == 3 ? dark : body);
      } else {
        // Four sides make each gem a pyramid, 8 pixels high at size 3.
        scene.addCone(px(s.x, s.y, 0), size * kWorldSub, (size * 2 + 2) * kWorldSub, 4,
                      i % 3 == 2 ? dark : body);
      }
    }
    addScene(sheet, scene, false);
  }
  return sheet.finish();
}

// The bits of code add arms towards −y (1), +x (2), +y (4) and −x (8), so 5 is a straight wall
// along y and 0 a lone post.
IsoScene wallScene(Side side, int code) {
  const bool allied = side == Side::Allied;
  const int height = allied ? 12 : 14, half = allied ? 4 : 5;
  IsoScene scene;
  const int stone = scene.addMaterial(allied ? Material{ramps::kConcrete, 2, 12, 8, 0, false, 11}
                                             : Material{ramps::kRock, 3, 13, 14, 6, false, 12});
  const int cap = scene.addMaterial(allied ? Material{ramps::kHouse, 1, 11, 0, 0, false, 13}
                                           : Material{ramps::kRust, 3, 13, 6, 0, false, 14});
  const int c = kCellPixels / 2;
  // A post in the middle and an arm towards every connected neighbour.
  scene.addBox(px(c - half - 1, c - half - 1, 0), px(c + half + 1, c + half + 1, height + 2), stone, cap);
  if (code & 1) scene.addBox(px(c - half, 0, 0), px(c + half, c, height), stone, cap);
  if (code & 2) scene.addBox(px(c, c - half, 0), px(kCellPixels, c + half, height), stone, cap);
  if (code & 4) scene.addBox(px(c - half, c, 0), px(c + half, kCellPixels, height), stone, cap);
  if (code & 8) scene.addBox(px(0, c - half, 0), px(c, c + half, height), stone, cap);
  return scene;
}

ArtSheet paintWall(Side side) {
  SheetBuilder sheet(kAnchor, kAnchor);
  const DamageStyle damage{150, 70, false};
  for (int damaged = 0; damaged < 2; ++damaged) {
    // All intact connections come first, then the damaged ones in the same order. The seed varies
    // with code, so the wall shapes do not share one damage seed.
    for (int code = 0; code < kWallConnections; ++code) {
      addScene(sheet, wallScene(side, code), true, kAnchor, kAnchor, damaged ? &damage : nullptr,
               77u + static_cast<uint32_t>(code));
    }
  }
  return sheet.finish();
}

ArtSheet paintTerrainObject(TerrainObjectKind kind, int variant) {
  const uint32_t seed =
      seedFromName("terrain") + static_cast<uint32_t>(kind) * 101u + static_cast<uint32_t>(variant);
  ArtRandom random(seed);
  IsoScene scene;
  const int wood = scene.addMaterial({ramps::kWood, 0, 3, 8, 0, false, seed});
  const int leaves = scene.addMaterial({ramps::kFoliage, 1, 13, 40, 0, false, seed + 1});
  const int deep = scene.addMaterial({ramps::kFoliage, 4, 15, 40, 0, false, seed + 2});
  const int stone = scene.addMaterial({ramps::kRock, 1, 13, 30, 0, false, seed + 3});
  // Sizes cycle through 100, 115 and 130 percent. Variants three apart share a size and differ
  // through the seed.
  const int size = 100 + 15 * (variant % 3);  // percent
  // Rounds down to whole pixels, so small parts may not grow: s(2) is still 2 at 115 percent,
  // while s(22) becomes 25.
  auto s = [&](int v) { return v * size / 100; };
  switch (kind) {
    case TerrainObjectKind::BroadTree:
      scene.addCylinder(px(0, 0, 0), s(2) * kWorldSub, s(14) * kWorldSub, 8, wood, wood);
      // At 100 percent the crown spans heights 13 to 31 and so covers the top of the 14-pixel
      // trunk.
      scene.addEllipsoid(px(0, 0, s(22)), s(11) * kWorldSub, s(9) * kWorldSub, leaves);
      for (int i = 0; i < 4; ++i) {
        scene.addEllipsoid(px(random.range(-6, 6), random.range(-6, 6), s(random.range(16, 26))),
                           s(random.range(5, 7)) * kWorldSub, s(5) * kWorldSub, i % 2 ? deep : leaves);
      }
      break;
    case TerrainObjectKind::TallPine:
      scene.addCylinder(px(0, 0, 0), s(2) * kWorldSub, s(8) * kWorldSub, 6, wood, wood);
      for (int tier = 0; tier < 3; ++tier) {
        // Tiers start at 6, 15 and 24 with radii 10, 7 and 4. Each is 14 high, so the next begins
        // inside it and leaves no gap.
        scene.addCone(px(0, 0, s(6 + tier * 9)), s(10 - tier * 3) * kWorldSub, s(14) * kWorldSub, 10,
                      tier % 2 ? deep : leaves);
      }
      break;
    case TerrainObjectKind::Bush:
      for (int i = 0; i < 3; ++i) {
        scene.addEllipsoid(px(random.range(-4, 4), random.range(-4, 4), s(4)),
                           s(random.range(5, 7)) * kWorldSub, s(4) * kWorldSub, i == 1 ? deep : leaves);
      }
      break;
    case TerrainObjectKind::Boulder:
      // The centre is lower than the vertical radius, so the boulder is bedded in the ground.
      scene.addEllipsoid(px(0, 0, s(3)), s(8) * kWorldSub, s(6) * kWorldSub, stone);
      scene.addEllipsoid(px(random.range(3, 6), random.range(-5, 5), s(2)), s(4) * kWorldSub,
                         s(3) * kWorldSub, stone);
      break;
  }
  SheetBuilder sheet(kAnchor, kAnchor);
  addScene(sheet, scene, true);
  return sheet.finish();
}

}  // namespace veldrun::demo
