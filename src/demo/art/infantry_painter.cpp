/*
 * Builds each soldier picture from a small 3D scene and collects the pictures into a sheet. For
 * every picture, paintPose makes a fresh scene, registers the outfit's materials, poses the body
 * from beams and ellipsoids, then renders figure and shadow separately. The order in which
 * paintInfantry adds pictures must agree with the start frames in infantrySequences, as the table
 * finds pictures by position alone.
 */
#include "demo/art/infantry_painter.h"

#include "demo/art/art_random.h"
#include "demo/art/fixed_trig.h"
#include "demo/art/iso_scene.h"

namespace veldrun::demo {
namespace {

// These counts drive both the painting loops and the sequence table. Together they give 8
// standing, 48 walking, 32 firing and 16 death pictures, 104 in all.
constexpr int kFacings = 8;
constexpr int kWalkFrames = 6;
constexpr int kFireFrames = 4;
constexpr int kDeathFrames = 8;

// Body-local coordinates in world eighths: forward, left, up.
struct Local {
  int32_t forward = 0;
  int32_t left = 0;
  int32_t up = 0;
};

constexpr Local lp(int32_t forward, int32_t left, int32_t up) {
  return {forward, left, up};
}

enum class Action { Stand, Walk, Fire, FallBack, Blown };

// The integers are material numbers handed out by one scene's addMaterial, so an outfit belongs to
// the scene it was made with.
struct Outfit {
  int helmet, torso, legs, skin, gear, flash;
  bool rifle;
};

// Places a posed figure in the scene: rotated to its facing and tipped over
// (for deaths) about its feet.
class Figure {
 public:
  Figure(IsoScene& scene, int step, int tip) : scene_(scene), step_(step), tip_(tip) {}

  // The tip has to come before the turn to the facing: it works in the body's own forward/up
  // plane, which no longer matches the world axes once the figure is turned.
  WorldPoint at(Local p) const {
    // Tip in the forward/up plane (falling backwards).
    int32_t f = p.forward, u = p.up;
    rotateFixed(tip_, f, u);
    int32_t x = f, y = -p.left;
    rotateFixed(step_, x, y);
    return {x, y, u};
  }
  void limb(Local a, Local b, int32_t halfWidth, int material) {
    scene_.addBeam(at(a), at(b), halfWidth, material);
  }
  void blob(Local c, int32_t r, int32_t rz, int material) { scene_.addEllipsoid(at(c), r, rz, material); }

 private:
  IsoScene& scene_;
  int step_;
  int tip_;
};

void poseFigure(IsoScene& scene, const Outfit& o, int facing, Action action, int frame) {
  int tip = 0;
  int32_t lift = 0;
  // 16 of the 64 steps make a quarter turn. It is reached at frame 5 and held for the last frames;
  // frame 3 gives -9.
  if (action == Action::FallBack) tip = -16 * std::min(frame, 5) / 5;  // quarter turn backwards
  if (action == Action::Blown) {
    tip = -20 * std::min(frame, 6) / 6;
    // A parabola for the hop: 6, 8 and 6 pixels at frames 1, 2 and 3, and back to 0 from frame 4.
    lift = frame < 4 ? (4 * frame - frame * frame) * 2 * kWorldSub : 0;
  }
  Figure body(scene, facingStep(facing), tip);
  const int32_t e = kWorldSub;  // one pixel
  // Walk cycle: legs and arms swing in opposition.
  int32_t swing = 0, bob = 0;
  if (action == Action::Walk) {
    swing = fixedSin(frame * kAngleSteps / kWalkFrames) * 3 * e / kTrigOne;
    // The doubled angle gives two bobs per cycle. With six frames the cosine is positive only at
    // frames 0 and 3, where the swing is zero and the legs pass each other, so the body rises half
    // a pixel there.
    bob = (fixedCos(2 * frame * kAngleSteps / kWalkFrames) > 0 ? e / 2 : 0);
  }
  // Hip and neck include the bob, but the feet below use only the lift, so they stay at ground
  // height while the body bobs.
  const int32_t hip = 9 * e + bob + lift, neck = 15 * e + bob + lift;
  body.limb(lp(0, e, hip), lp(swing, e, lift + e / 2), e, o.legs);
  body.limb(lp(0, -e, hip), lp(-swing, -e, lift + e / 2), e, o.legs);
  body.limb(lp(0, 0, hip - e), lp(0, 0, neck), e * 3 / 2, o.torso);
  body.blob(lp(0, 0, neck + 2 * e), e * 3 / 2, e * 2, o.skin);
  body.blob(lp(-e / 2, 0, neck + 3 * e), e * 7 / 4, e, o.helmet);
  const bool aiming = action == Action::Fire;
  if (o.rifle) {
    // Arms forward holding the rifle; raised to the shoulder when firing.
    const int32_t gunUp = aiming ? neck - e : hip + 2 * e;
    // The recoil shifts both hands and the rifle by the same pixel, so the grip holds. It comes
    // one frame after the muzzle flash.
    const int32_t recoil = aiming && frame == 1 ? -e : 0;
    body.limb(lp(0, 2 * e, neck - e), lp(3 * e + recoil, e, gunUp), e / 2, o.legs);
    body.limb(lp(0, -2 * e, neck - e), lp(4 * e + recoil, 0, gunUp), e / 2, o.legs);
    body.limb(lp(recoil - e, 0, gunUp), lp(8 * e + recoil, 0, gunUp + (aiming ? 0 : 2 * e)), e / 2, o.gear);
    if (aiming && frame == 0) body.blob(lp(10 * e, 0, gunUp), e, e, o.flash);
  } else {
    // The engineer swings his arms and carries a tool case.
    body.limb(lp(0, 2 * e, neck - e), lp(-swing, 2 * e, hip), e / 2, o.legs);
    body.limb(lp(0, -2 * e, neck - e), lp(swing, -2 * e, hip), e / 2, o.legs);
    scene.addBox(body.at(lp(swing - e, -3 * e, hip - 3 * e)), body.at(lp(swing + e, -2 * e, hip)), o.gear);
  }
}

Outfit outfitFor(IsoScene& scene, InfantryRole role, Side side) {
  const bool allied = side == Side::Allied;
  auto m = [&](Ramp ramp, int bright, int dark) {
    return scene.addMaterial(plainMaterial(ramp, bright, dark));
  };
  Outfit o;
  o.torso = m(ramps::kHouse, 0, 8);
  o.skin = m(ramps::kSkin, 0, 3);
  o.gear = m(ramps::kGrey, 8, 14);
  o.flash = m(ramps::kFire, 0, 3);
  o.rifle = role == InfantryRole::Rifleman;
  if (role == InfantryRole::Rifleman) {
    o.helmet = allied ? m(ramps::kOlive, 0, 4) : m(ramps::kRust, 4, 12);
    o.legs = allied ? m(ramps::kOlive, 1, 5) : m(ramps::kEarth, 4, 11);
  } else {
    o.helmet = allied ? m(ramps::kGrey, 0, 6) : m(ramps::kOre, 1, 8);
    o.legs = allied ? m(ramps::kSteel, 3, 10) : m(ramps::kGrey, 5, 12);
  }
  return o;
}

void paintPose(SheetBuilder& sheet, InfantryRole role, Side side, int facing, Action action, int frame) {
  // The anchor must equal the 48, 48 given to the SheetBuilder in paintInfantry, or the figures
  // would sit off their reference point.
  constexpr int kSize = 96, kAnchor = 48;
  IsoScene scene;
  scene.setShadowLength(1, 2);
  const Outfit outfit = outfitFor(scene, role, side);
  poseFigure(scene, outfit, facing, action, frame);
  IndexedImage picture(kSize, kSize), shadow(kSize, kSize);
  scene.render(picture, kAnchor, kAnchor);
  if (action == Action::Blown && frame >= 4) {
    // Charred by the blast.
    for (uint8_t& index : picture.pixels) {
      // Keeps a little of the old shading by spreading the indices over greys 11 to 14: index 22
      // becomes grey 13. Index 0 is left alone so the background stays transparent.
      if (index != 0) index = ramps::kGrey.shade(11 + static_cast<int>(index % 4));
    }
  }
  scene.renderShadow(shadow, kAnchor, kAnchor);
  sheet.add(picture, shadow);
}

}  // namespace

int facingStep(int facing) {
  // Facing 0 gives 32, half a turn, and facing 2 gives 16. Facings 5 to 7 come out negative, which
  // the trigonometry accepts.
  return (4 - facing) * (kAngleSteps / kFacings);
}

const std::vector<InfantrySequence>& infantrySequences() {
  // With the counts above, the starts are 8 for walking, 56 for firing, 88 and 96 for the deaths.
  // The deaths have multiplier 0 because they are painted in a single facing.
  static const std::vector<InfantrySequence> kSequences = {
      {"Ready", 0, 1, 1},
      {"Guard", 0, 1, 1},
      {"Walk", kFacings, kWalkFrames, kWalkFrames},
      {"FireUp", kFacings * (1 + kWalkFrames), kFireFrames, kFireFrames},
      {"Die1", kFacings * (1 + kWalkFrames + kFireFrames), kDeathFrames, 0},
      {"Die2", kFacings * (1 + kWalkFrames + kFireFrames) + kDeathFrames, kDeathFrames, 0},
  };
  return kSequences;
}

std::string_view infantryImageName(InfantryRole role, Side side) {
  if (role == InfantryRole::Rifleman) return side == Side::Allied ? "E1" : "E2";
  return side == Side::Allied ? "ENGINEER" : "SENGINEER";
}

IsoScene infantryScene(InfantryRole role, Side side, int facing) {
  IsoScene scene;
  // The outfit is an argument, so its materials are in the scene before any limb refers to them.
  poseFigure(scene, outfitFor(scene, role, side), facing, Action::Stand, 0);
  return scene;
}

ArtSheet paintInfantry(InfantryRole role, Side side) {
  SheetBuilder sheet(48, 48);
  for (int f = 0; f < kFacings; ++f) paintPose(sheet, role, side, f, Action::Stand, 0);
  for (int f = 0; f < kFacings; ++f) {
    for (int i = 0; i < kWalkFrames; ++i) paintPose(sheet, role, side, f, Action::Walk, i);
  }
  // An engineer gets standing pictures here, so his death frames still begin at 88 and one table
  // serves both roles.
  for (int f = 0; f < kFacings; ++f) {
    for (int i = 0; i < kFireFrames; ++i)
      paintPose(sheet, role, side, f, role == InfantryRole::Rifleman ? Action::Fire : Action::Stand, i);
  }
  // Deaths play in one facing (south-west, towards the viewer's left).
  for (int i = 0; i < kDeathFrames; ++i) paintPose(sheet, role, side, 2, Action::FallBack, i);
  for (int i = 0; i < kDeathFrames; ++i) paintPose(sheet, role, side, 2, Action::Blown, i);
  return sheet.finish();
}

}  // namespace veldrun::demo
