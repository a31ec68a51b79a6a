/*
 * Composes buildings for two sides from boxes, roofs, cylinders and decals. designBuilding creates
 * an empty blueprint, wraps it in a Kit that registers the side's materials, and lets one function
 * per role and side add its parts to the scene and the lamp list. Those functions measure from the
 * foundation's pixel size, so parts follow its edges when it changes, while many thicknesses and
 * heights are fixed. Coordinates are x and y on the ground and z up; the walls facing the viewer
 * are the +x (right) and +y (left) ones.
 */
#include "demo/art/building_designs.h"

#include <algorithm>

#include "demo/art/art_random.h"

namespace veldrun::demo {
namespace {

// Materials of one side's architecture and pixel-unit helpers over the scene.
class Kit {
 public:
  // The side picks the wall, roof, trim and metal materials; the other five are the same for both.
  // The members hold the ids the scene returned, so materials must be registered before a part
  // uses them.
  Kit(Side side, Foundation f, BuildingBlueprint& out)
      : out_(out), w_(f.width * kCellPixels), h_(f.height * kCellPixels) {
    const bool allied = side == Side::Allied;
    wall = add(allied ? Material{ramps::kConcrete, 1, 11, 6, 0} : Material{ramps::kGrey, 4, 14, 8, 0});
    roof = add(allied ? Material{ramps::kSteel, 2, 12, 4, 6} : Material{ramps::kRust, 3, 13, 8, 5});
    trim = add(allied ? Material{ramps::kGrey, 3, 13, 4, 0} : Material{ramps::kRust, 5, 14, 6, 0});
    metal = add(allied ? Material{ramps::kSteel, 1, 11, 0, 0} : Material{ramps::kRust, 2, 12, 4, 0});
    house = add(Material{ramps::kHouse, 0, 11, 0, 0});
    glass = add(Material{ramps::kGlass, 0, 6, 0, 0});
    dark = add(Material{ramps::kGrey, 9, 15, 6, 4});
    concrete = add(Material{ramps::kConcrete, 3, 13, 10, 0});
    Material glow{ramps::kGlass, 0, 0};
    glow.emissive = true;
    light = add(glow);
  }

  int w() const { return w_; }
  int h() const { return h_; }

  // Corners are in pixels, low corner first. Without a top material the sides' one covers the top
  // as well.
  void box(int x0, int y0, int z0, int x1, int y1, int z1, int side, int top = -1) {
    if (x1 <= x0 || y1 <= y0 || z1 <= z0) return;  // a part that does not fit a small foundation
    out_.scene.addBox(px(x0, y0, z0), px(x1, y1, z1), side, top < 0 ? side : top);
  }
  // A decal on the +x face (at x), the +y face (at y) or the top (at z).
  void onRight(int x, int y0, int y1, int z0, int z1, int m) {
    // The first argument is the axis the decal's plane is perpendicular to: 0 for x, 1 for y, 2
    // for z. Both corners share the coordinate on that axis, which should equal that of the face
    // beneath.
    out_.scene.addDecal(0, px(x, y0, z0), px(x, y1, z1), m);
  }
  void onLeft(int y, int x0, int x1, int z0, int z1, int m) {
    out_.scene.addDecal(1, px(x0, y, z0), px(x1, y, z1), m);
  }
  void onTop(int z, int x0, int y0, int x1, int y1, int m) {
    out_.scene.addDecal(2, px(x0, y0, z), px(x1, y1, z), m);
  }
  // A row of windows along the +y face.
  void windowsLeft(int y, int x0, int x1, int z0, int z1, int spacing) {
    // A window is half the spacing wide and is drawn only if it fits whole: from 10 to 40 with
    // spacing 8 they start at 10, 18, 26 and 34. The spacing must be positive, or the loop doesn't
    // advance.
    for (int x = x0; x + spacing / 2 <= x1; x += spacing) onLeft(y, x, x + spacing / 2, z0, z1, glass);
  }
  void windowsRight(int x, int y0, int y1, int z0, int z1, int spacing) {
    for (int y = y0; y + spacing / 2 <= y1; y += spacing) onRight(x, y, y + spacing / 2, z0, z1, glass);
  }
  void cylinder(int x, int y, int z, int r, int height, int side, int top, int sides = 16) {
    out_.scene.addCylinder(px(x, y, z), r * kWorldSub, height * kWorldSub, sides, side, top);
  }
  void frustum(int x, int y, int z, int r0, int r1, int height, int side, int top, int sides = 16) {
    out_.scene.addFrustum(px(x, y, z), r0 * kWorldSub, r1 * kWorldSub, height * kWorldSub, sides, side, top);
  }
  void dome(int x, int y, int z, int r, int rz, int m) {
    out_.scene.addEllipsoid(px(x, y, z), r * kWorldSub, rz * kWorldSub, m);
  }
  // Unlike the round shapes, a beam takes its half-width in world units as they are, so callers
  // scale it by kWorldSub themselves.
  void beam(WorldPoint a, WorldPoint b, int halfWidth, int m) { out_.scene.addBeam(a, b, halfWidth, m); }
  void gable(int x0, int y0, int x1, int y1, int z, int ridge, bool alongX) {
    out_.scene.addGableRoof(px(x0, y0, 0), px(x1, y1, z), ridge * kWorldSub, alongX, roof, wall);
  }
  void vault(int x0, int y0, int x1, int y1, int z, int rise, bool alongX) {
    out_.scene.addVault(px(x0, y0, 0), px(x1, y1, z), rise * kWorldSub, alongX, 8, roof, wall);
  }
  void lamp(int x, int y, int z, uint8_t colour) { out_.lamps.push_back({px(x, y, z), colour}); }
  // A plinth under the whole foundation, a little inset.
  void plinth(int inset, int height) { box(inset, inset, 0, w_ - inset, h_ - inset, height, trim); }

  BuildingBlueprint& out() { return out_; }

  int wall, roof, trim, metal, house, glass, dark, concrete, light;

 private:
  int add(Material m) {
    // Counting up gives every material its own seed; registering a new one before others shifts
    // the seeds of those after it.
    m.seed = seedFromName("building") + static_cast<uint32_t>(++materialCount_);
    return out_.scene.addMaterial(m);
  }
  uint32_t materialCount_ = 0;
  BuildingBlueprint& out_;
  int w_;
  int h_;
};

void alliedConstructionYard(Kit& k) {
  const int w = k.w(), h = k.h();
  k.plinth(3, 3);
  k.box(8, 8, 3, w - 22, h - 10, 24, k.wall, k.roof);
  // Decals repeat the y of the hall's front wall, h - 10; whoever moves the wall must move them
  // too.
  k.onLeft(h - 10, 12, w - 26, 17, 21, k.house);
  k.windowsLeft(h - 10, 12, w - 26, 8, 13, 8);
  k.onRight(w - 22, 22, h - 16, 3, 19, k.dark);
  k.onRight(w - 22, 22, h - 16, 19, 21, k.house);
  k.box(w - 22, 10, 3, w - 6, 26, 14, k.wall, k.roof);
  k.windowsRight(w - 6, 12, 24, 7, 11, 6);
  // The tower stacks up exactly: 24 + 14 = 38 for the glass ring, 38 + 5 = 43 for the dome, whose
  // top at 48 stays just below the lamp at 49.
  k.cylinder(20, 20, 24, 9, 14, k.wall, k.roof);
  k.cylinder(20, 20, 38, 10, 5, k.glass, k.metal);
  k.dome(20, 20, 43, 8, 5, k.metal);
  // A gantry crane over the yard.
  k.box(w - 16, h - 24, 3, w - 12, h - 20, 46, k.metal);
  // The beam runs along y at the post's top, and the cable hangs from it down to 30.
  k.beam(px(w - 14, 8, 46), px(w - 14, h - 8, 46), 2 * kWorldSub, k.house);
  k.beam(px(w - 14, h - 30, 45), px(w - 14, h - 30, 30), kWorldSub / 2, k.dark);
  k.lamp(20, 20, 49, palette_index::kLampRed);
  k.lamp(w - 14, h - 8, 48, palette_index::kLampYellow);
}

void sovietConstructionYard(Kit& k) {
  const int w = k.w(), h = k.h();
  k.plinth(3, 3);
  k.box(8, 8, 3, w - 18, h - 14, 22, k.wall);
  k.gable(8, 8, w - 18, h - 14, 22, 10, true);
  k.onLeft(h - 14, 12, w - 22, 14, 18, k.house);
  k.windowsLeft(h - 14, 12, w - 22, 6, 10, 10);
  k.box(w - 18, 16, 3, w - 5, h - 20, 15, k.trim, k.roof);
  k.onRight(w - 5, 22, h - 26, 3, 12, k.dark);
  k.cylinder(w - 26, 16, 3, 5, 50, k.metal, k.dark);
  k.cylinder(w - 26, 16, 44, 6, 4, k.house, k.dark);
  k.box(10, h - 14, 3, 24, h - 4, 12, k.concrete, k.roof);
  // The post starts at 12, inside the hall, and so comes out through the roof without a gap.
  k.beam(px(20, h - 20, 12), px(20, h - 20, 44), 2 * kWorldSub, k.metal);
  k.beam(px(20, h - 20, 44), px(w - 10, h - 20, 44), 2 * kWorldSub, k.house);
  k.lamp(w - 26, 16, 56, palette_index::kLampRed);
  k.lamp(w - 10, h - 20, 46, palette_index::kLampRed);
}

void alliedPowerPlant(Kit& k) {
  const int w = k.w(), h = k.h();
  k.plinth(3, 3);
  k.box(6, 6, 3, w - 6, h - 6, 14, k.wall, k.roof);
  k.onLeft(h - 6, 10, w - 10, 9, 11, k.house);
  k.onRight(w - 6, 10, h - 10, 9, 11, k.house);
  for (int i = 0; i < 2; ++i) {
    // The two stacks stand on a diagonal; on a square foundation both have the same x + y, so they
    // appear side by side instead of one behind the other.
    const int cx = i == 0 ? w / 3 : 2 * w / 3, cy = i == 0 ? 2 * h / 3 : h / 3;
    k.cylinder(cx, cy, 14, 8, 18, k.metal, k.light);
    k.cylinder(cx, cy, 32, 9, 3, k.trim, k.light);
  }
  k.lamp(w - 8, h / 2, 16, palette_index::kLampBlue);
}

void sovietPowerPlant(Kit& k) {
  const int w = k.w(), h = k.h();
  k.plinth(3, 3);
  k.box(6, h / 2, 3, w - 6, h - 6, 16, k.wall, k.roof);
  k.frustum(w / 2 - 4, h / 3, 3, 15, 10, 32, k.concrete, k.dark);
  // The lip continues the tower: it starts at 3 + 32 = 35 with the same radius of 10 and flares to
  // 11.
  k.frustum(w / 2 - 4, h / 3, 35, 10, 11, 3, k.concrete, k.dark);
  k.cylinder(w - 12, h - 14, 16, 3, 26, k.metal, k.dark, 8);
  k.cylinder(w - 12, h - 14, 36, 4, 3, k.house, k.dark, 8);
  k.onLeft(h - 6, 10, w - 10, 10, 13, k.house);
  k.windowsRight(w - 6, h / 2 + 3, h - 8, 6, 9, 6);
  k.lamp(w - 12, h - 14, 42, palette_index::kLampRed);
}

void alliedRefinery(Kit& k) {
  const int w = k.w(), h = k.h();
  k.plinth(3, 3);
  // The hall takes three fifths of the width; the tanks are centred in the strip that remains.
  const int hallX = w * 3 / 5;
  k.box(6, 6, 3, hallX, h * 2 / 3, 22, k.wall);
  k.vault(6, 6, hallX, h * 2 / 3, 22, 10, true);
  k.windowsLeft(h * 2 / 3, 10, hallX - 4, 9, 14, 8);
  k.onLeft(h * 2 / 3, 10, hallX - 4, 16, 19, k.house);
  // The dock where harvesters unload, in front of the hall.
  k.box(8, h * 2 / 3, 3, hallX - 6, h - 5, 5, k.trim, k.concrete);
  k.onTop(5, 12, h * 2 / 3 + 3, hallX - 10, h * 2 / 3 + 5, k.house);
  for (int i = 0; i < 2; ++i) {
    const int cx = hallX + (w - hallX) / 2, cy = i == 0 ? h / 4 + 2 : h * 3 / 4 - 4;
    k.cylinder(cx, cy, 3, 12, 26, k.metal, k.metal);
    k.dome(cx, cy, 29, 12, 6, k.metal);
    // One pixel wider than the tank, so the band shows around it.
    k.cylinder(cx, cy, 16, 13, 3, k.house, k.house);
  }
  // Multiplying first gives one and a half pixels; 3 / 2 on its own would round to 1.
  k.beam(px(hallX - 2, h / 3, 18), px(hallX + (w - hallX) / 2, h / 4 + 2, 26), kWorldSub * 3 / 2, k.trim);
  k.lamp(hallX + (w - hallX) / 2, h * 3 / 4 - 4, 36, palette_index::kLampYellow);
}

void sovietRefinery(Kit& k) {
  const int w = k.w(), h = k.h();
  k.plinth(3, 3);
  const int hallX = w * 3 / 5;
  k.box(6, 6, 3, hallX, h * 2 / 3, 24, k.wall, k.roof);
  k.gable(6, 6, hallX, h * 2 / 3, 24, 8, false);
  k.onLeft(h * 2 / 3, 10, hallX - 4, 14, 18, k.house);
  k.box(8, h * 2 / 3, 3, hallX - 6, h - 5, 5, k.trim, k.concrete);
  k.onTop(5, 12, h * 2 / 3 + 3, hallX - 10, h * 2 / 3 + 5, k.house);
  const int cx = hallX + (w - hallX) / 2;
  k.frustum(cx, h / 2, 3, 16, 14, 22, k.metal, k.roof);
  k.cylinder(cx, h / 2, 12, 17, 3, k.house, k.house);
  k.cylinder(cx - 10, h / 4, 3, 4, 44, k.trim, k.dark, 8);
  k.lamp(cx - 10, h / 4, 48, palette_index::kLampRed);
  k.lamp(cx, h / 2, 26, palette_index::kLampYellow);
}

void alliedBarracks(Kit& k) {
  const int w = k.w(), h = k.h();
  k.plinth(3, 3);
  k.box(8, 8, 3, w - 8, h - 8, 16, k.wall);
  k.gable(8, 8, w - 8, h - 8, 16, 8, true);
  k.onLeft(h - 8, w / 2 - 5, w / 2 + 5, 3, 12, k.dark);
  k.onLeft(h - 8, 11, w - 11, 13, 15, k.house);
  k.windowsRight(w - 8, 12, h - 12, 8, 12, 8);
  k.beam(px(10, h - 6, 3), px(10, h - 6, 42), kWorldSub / 2, k.trim);
  // The flag hangs in the plane x = 10: 14 pixels long, 8 high at both ends, with the free end 2
  // lower.
  k.out().scene.addPolygon({px(10, h - 6, 41), px(10, h - 20, 39), px(10, h - 20, 31), px(10, h - 6, 33)},
                           k.house);
  k.lamp(w - 8, h / 2, 20, palette_index::kLampGreen);
}

void sovietBarracks(Kit& k) {
  const int w = k.w(), h = k.h();
  k.plinth(3, 3);
  // Both radii come from the width alone, so the octagon expects a square foundation.
  k.frustum(w / 2, h / 2, 3, w / 2 - 7, w / 2 - 11, 14, k.wall, k.roof, 8);
  k.onLeft(h - 10, w / 2 - 4, w / 2 + 4, 3, 11, k.dark);
  // Multiplying before dividing spreads the seven mounds exactly from x = 10 to x = w - 10.
  for (int i = 0; i < 7; ++i) k.dome(10 + i * (w - 20) / 6, h - 6, 4, 3, 2, k.concrete);
  k.box(w - 18, 8, 3, w - 8, 18, 34, k.metal);
  k.box(w - 20, 6, 34, w - 6, 20, 40, k.house, k.roof);
  k.lamp(w - 13, 13, 42, palette_index::kLampRed);
}

void alliedWarFactory(Kit& k) {
  const int w = k.w(), h = k.h();
  k.plinth(3, 3);
  k.box(6, 6, 3, w - 12, h - 8, 26, k.wall);
  k.vault(6, 6, w - 12, h - 8, 26, 12, true);
  k.onRight(w - 12, 16, h - 18, 3, 22, k.dark);
  k.onRight(w - 12, 16, h - 18, 22, 24, k.house);
  k.windowsLeft(h - 8, 12, w - 18, 14, 19, 10);
  k.onLeft(h - 8, 10, w - 16, 8, 10, k.house);
  // The annexe ends at y = 16, where the door begins, and so leaves it open.
  k.box(w - 12, 6, 3, w - 4, 16, 18, k.trim, k.roof);
  k.lamp(w - 12, 16, 25, palette_index::kLampYellow);
  k.lamp(w - 12, h - 18, 25, palette_index::kLampYellow);
}

void sovietWarFactory(Kit& k) {
  const int w = k.w(), h = k.h();
  k.plinth(3, 3);
  k.box(6, 6, 3, w - 12, h - 8, 24, k.wall);
  // A saw-tooth roof of three gables across the hall.
  const int bays = 3, bay = (w - 18) / bays;
  // Each bay is a third of the hall's width, w - 18, with its ridge along y.
  for (int i = 0; i < bays; ++i) k.gable(6 + i * bay, 6, 6 + (i + 1) * bay, h - 8, 24, 9, false);
  k.onRight(w - 12, 16, h - 18, 3, 21, k.dark);
  k.onRight(w - 12, 16, h - 18, 21, 23, k.house);
  k.onLeft(h - 8, 10, w - 16, 12, 16, k.house);
  k.cylinder(16, 16, 24, 4, 20, k.metal, k.dark, 8);
  k.box(w - 12, h - 22, 3, w - 4, h - 8, 14, k.trim, k.roof);
  k.lamp(16, 16, 46, palette_index::kLampRed);
  k.lamp(w - 12, 16, 24, palette_index::kLampRed);
}

void alliedDefenseTower(Kit& k) {
  const int w = k.w(), h = k.h();
  k.frustum(w / 2, h / 2, 0, 13, 10, 10, k.wall, k.roof, 8);
  // At z = 7 the tapering wall has a radius of 13 - 3 * 7 / 10 = 10.9, so a collar of 11 just
  // stands out.
  k.cylinder(w / 2, h / 2, 7, 11, 2, k.house, k.house, 8);
  k.dome(w / 2, h / 2, 10, 8, 6, k.metal);
  // Equal steps in x and y point the barrel straight at the viewer.
  k.beam(px(w / 2 + 4, h / 2 + 4, 12), px(w / 2 + 13, h / 2 + 13, 12), kWorldSub, k.dark);
}

void sovietDefenseTower(Kit& k) {
  const int w = k.w(), h = k.h();
  k.box(5, 5, 0, w - 5, h - 5, 6, k.wall, k.trim);
  k.cylinder(w / 2, h / 2, 6, 4, 10, k.metal, k.metal, 8);
  k.box(w / 2 - 6, h / 2 - 6, 16, w / 2 + 6, h / 2 + 6, 24, k.metal, k.house);
  // The barrel starts inside the head, at half its height: (16 + 24) / 2 = 20.
  k.beam(px(w / 2 + 4, h / 2 + 4, 20), px(w / 2 + 15, h / 2 + 15, 20), kWorldSub, k.dark);
  k.lamp(w / 2, h / 2, 25, palette_index::kLampRed);
}

}  // namespace

// The return after the switch serves values outside the enumeration. Leaving out a default case
// lets compilers warn when a new role is not handled.
Foundation defaultFoundation(BuildingRole role) {
  switch (role) {
    case BuildingRole::ConstructionYard:
      return {3, 3};
    case BuildingRole::PowerPlant:
      return {2, 2};
    case BuildingRole::Refinery:
      return {4, 3};
    case BuildingRole::Barracks:
      return {2, 2};
    case BuildingRole::WarFactory:
      return {4, 3};
    case BuildingRole::DefenseTower:
      return {1, 1};
  }
  return {1, 1};
}

std::string_view buildingImageName(BuildingRole role, Side side) {
  const bool allied = side == Side::Allied;
  switch (role) {
    case BuildingRole::ConstructionYard:
      return allied ? "GACNST" : "NACNST";
    case BuildingRole::PowerPlant:
      return allied ? "GAPOWR" : "NAPOWR";
    case BuildingRole::Refinery:
      return allied ? "GAREFN" : "NAREFN";
    case BuildingRole::Barracks:
      return allied ? "GAPILE" : "NAHAND";
    case BuildingRole::WarFactory:
      return allied ? "GAWEAP" : "NAWEAP";
    case BuildingRole::DefenseTower:
      return allied ? "GAPILL" : "NALASR";
  }
  return "";
}

// The foundation is raised to at least one cell each way; boxes that then come out with no size
// are skipped by Kit::box. The blueprint must be declared before the kit, which keeps a reference
// to it. A role outside the enumeration returns the materials without any shapes.
BuildingBlueprint designBuilding(BuildingRole role, Side side, Foundation foundation) {
  foundation.width = std::max(1, foundation.width);
  foundation.height = std::max(1, foundation.height);
  BuildingBlueprint blueprint;
  Kit kit(side, foundation, blueprint);
  const bool allied = side == Side::Allied;
  switch (role) {
    case BuildingRole::ConstructionYard:
      allied ? alliedConstructionYard(kit) : sovietConstructionYard(kit);
      break;
    case BuildingRole::PowerPlant:
      allied ? alliedPowerPlant(kit) : sovietPowerPlant(kit);
      break;
    case BuildingRole::Refinery:
      allied ? alliedRefinery(kit) : sovietRefinery(kit);
      break;
    case BuildingRole::Barracks:
      allied ? alliedBarracks(kit) : sovietBarracks(kit);
      break;
    case BuildingRole::WarFactory:
      allied ? alliedWarFactory(kit) : sovietWarFactory(kit);
      break;
    case BuildingRole::DefenseTower:
      allied ? alliedDefenseTower(kit) : sovietDefenseTower(kit);
      break;
  }
  return blueprint;
}

}  // namespace veldrun::demo
