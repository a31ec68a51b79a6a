/*
 * Draws the sprites of one building as palette images. The design supplies a scene and lamp
 * positions; paintBuilding renders these, along with rubble and bib scenes made here, and gathers
 * the frames into sheets. The canvases share one size and one origin, which keeps pictures,
 * shadows, bib, build-up and lamps aligned when they are laid over each other. Random detail
 * starts from a seed taken from the building's image name.
 */
#include "demo/art/building_painter.h"

#include <algorithm>
#include <string>

#include "demo/art/art_random.h"
#include "demo/art/weathering.h"

namespace veldrun::demo {
namespace {

// A scratch canvas roomy enough for the building, its shadow and its roof,
// with the foundation's top corner at (originX, originY).
struct Scratch {
  // The origins must stay declared before width and height, which are computed from them, because
  // members initialise in declaration order. A 2 × 2 foundation gives the origin (180, 140) on a
  // canvas of 460 × 260.
  int originX;
  int originY;
  int width;
  int height;

  explicit Scratch(Foundation f)
      : originX(30 * f.height + 120),
        originY(140),
        width(originX + 30 * f.width + 220),
        height(originY + 15 * (f.width + f.height) + 60) {}
  IndexedImage blank() const { return IndexedImage(width, height); }
};

IndexedImage renderPicture(const IsoScene& scene, const Scratch& s, const SceneClip& clip = {}) {
  IndexedImage image = s.blank();
  scene.render(image, s.originX, s.originY, clip);
  return image;
}

IndexedImage renderShadow(const IsoScene& scene, const Scratch& s) {
  IndexedImage image = s.blank();
  scene.renderShadow(image, s.originX, s.originY);
  return image;
}

// Broken slabs, beams and scorched ground where the building stood.
IsoScene rubbleScene(Foundation f, uint32_t seed) {
  IsoScene scene;
  const int w = f.width * kCellPixels, h = f.height * kCellPixels;
  const int ground = scene.addMaterial({ramps::kEarth, 9, 14, 24, 0, false, seed});
  const int slab = scene.addMaterial({ramps::kConcrete, 4, 13, 16, 0, false, seed + 1});
  const int rock = scene.addMaterial({ramps::kRock, 3, 13, 16, 0, false, seed + 2});
  const int metal = scene.addMaterial({ramps::kGrey, 6, 15, 8, 0, false, seed + 3});
  scene.addPolygon({px(2, 2, 0), px(w - 2, 2, 0), px(w - 2, h - 2, 0), px(2, h - 2, 0)}, ground, false);
  ArtRandom random(seed);
  // The amount of debris follows the area: a 2 × 2 foundation gets 6 + 4 * 3 = 18 chunks, every
  // third one rock.
  const int chunks = 6 + f.width * f.height * 3;
  for (int i = 0; i < chunks; ++i) {
    const int sx = random.range(3, 9), sy = random.range(3, 9), sz = random.range(1, 6);
    // The upper bound is held at 3 or more, so the range cannot turn upside down where a chunk
    // nearly fills the site.
    const int x = random.range(3, std::max(3, w - sx - 3)), y = random.range(3, std::max(3, h - sy - 3));
    const int material = i % 3 == 0 ? rock : slab;
    scene.addBox(px(x, y, 0), px(x + sx, y + sy, sz), material);
  }
  for (int i = 0; i < f.width + f.height; ++i) {
    const int x = random.range(4, w - 4), y = random.range(4, h - 4);
    scene.addBeam(px(x, y, 2),
                  px(std::clamp(x + random.range(-14, 14), 2, w - 2),
                     std::clamp(y + random.range(-14, 14), 2, h - 2), random.range(1, 4)),
                  kWorldSub, metal);
  }
  return scene;
}

// The concrete apron under the building, with hazard markings along its front edges.
IsoScene bibScene(Foundation f, uint32_t seed) {
  IsoScene scene;
  const int w = f.width * kCellPixels, h = f.height * kCellPixels;
  const int pad = scene.addMaterial({ramps::kConcrete, 3, 12, 20, 15, false, seed});
  const int paint = scene.addMaterial({ramps::kOre, 1, 6, 8, 0, false, seed + 1});
  scene.addBox(px(1, 1, 0), px(w - 1, h - 1, 1), pad);
  // Dashes of 4 pixels with gaps of 4, placed at z = 1 to lie on top of the pad. A dash whose end
  // would reach w - 2 is left out.
  for (int x = 4; x + 4 < w - 2; x += 8) scene.addDecal(2, px(x, h - 5, 1), px(x + 4, h - 3, 1), paint);
  for (int y = 4; y + 4 < h - 2; y += 8) scene.addDecal(2, px(w - 5, y, 1), px(w - 3, y + 4, 1), paint);
  return scene;
}

// Lamps blink in turn; damaged ones flicker red at random.
IndexedImage lampFrame(const std::vector<Lamp>& lamps, const Scratch& s, int frame, bool damaged,
                       uint32_t seed) {
  IndexedImage image = s.blank();
  for (size_t i = 0; i < lamps.size(); ++i) {
    // An intact lamp is lit for 4 of the 8 frames, shifted by 3 for each index: lamp 0 in frames 0
    // to 3, lamp 1 in frames 5, 6, 7 and 0. The damaged pattern hashes seed, frame and index, so
    // it looks random yet needs no state between calls.
    const bool lit = damaged ? (hashCoords(seed, frame, static_cast<int>(i)) & 3) == 0
                             : (frame + static_cast<int>(i) * 3) % kLampAnimFrames < kLampAnimFrames / 2;
    if (!lit) continue;
    const uint8_t colour = damaged ? palette_index::kLampRed : lamps[i].colour;
    const PixelPos p = projectToPixel(lamps[i].position, s.originX, s.originY);
    for (auto [dx, dy] : {std::pair{0, -1}, {-1, 0}, {1, 0}, {0, 1}}) image.set(p.x + dx, p.y + dy, colour);
    image.set(p.x, p.y, palette_index::kWhite);
  }
  return image;
}

}  // namespace

BuildingArt paintBuilding(BuildingRole role, Side side, Foundation foundation) {
  // Raised to at least one cell before anything is sized from it; art.foundation reports the
  // raised value.
  foundation.width = std::max(1, foundation.width);
  foundation.height = std::max(1, foundation.height);
  const uint32_t seed = seedFromName(buildingImageName(role, side));
  const BuildingBlueprint blueprint = designBuilding(role, side, foundation);
  const Scratch scratch(foundation);
  const int32_t top = blueprint.scene.top();
  BuildingArt art;
  art.foundation = foundation;

  // The finished building is cut out once: the main sheet shows it twice
  // (normal and garrisoned) and it ends the build-up.
  const ArtFrame normal = cropToFrame(renderPicture(blueprint.scene, scratch));
  // Cropped from a canvas of the same size and origin as the picture, so the pair stays in
  // register.
  const ArtFrame shadow = cropToFrame(renderShadow(blueprint.scene, scratch));
  // Damaged: the roof line broken open, scorched and holed.
  IndexedImage damaged = renderPicture(blueprint.scene, scratch, {top - top / 16, top / 6, seed});
  applyDamage(damaged, seed, {80, 28, true});
  const IsoScene rubble = rubbleScene(foundation, seed);
  SheetBuilder main(scratch.originX, scratch.originY);
  // The order of these four additions must match the kBuilding...Frame constants in the header.
  main.addFrame(normal, shadow);
  // The shadow is cut at the same height as the damaged picture, so it does not show a roof that
  // is gone: a top of 1600 gives 1500 for both.
  main.add(damaged, renderShadow(blueprint.scene.clampedTo(top - top / 16), scratch));
  main.addFrame(normal, shadow);
  // The empty frame stands in for the rubble's shadow.
  main.addFrame(cropToFrame(renderPicture(rubble, scratch)), ArtFrame{});
  art.main = main.finish();

  const IsoScene bib = bibScene(foundation, seed);
  IndexedImage bibNormal = renderPicture(bib, scratch);
  IndexedImage bibDamaged = bibNormal;
  applyDamage(bibDamaged, seed + 7, {90, 20, false});
  SheetBuilder bibSheet(scratch.originX, scratch.originY);
  bibSheet.add(bibNormal);
  bibSheet.add(bibDamaged);
  art.bib = bibSheet.finish();

  SheetBuilder buildup(scratch.originX, scratch.originY);
  for (int i = 0; i < kBuildupFrames; ++i) {
    // The last step reuses the finished frames, so the animation ends on exactly the picture the
    // main sheet shows.
    if (i == kBuildupFrames - 1) {
      buildup.addFrame(normal, shadow);
      break;
    }
    // The cut rises evenly from 3 world pixels towards the top. With a top of 60 world pixels it
    // gains 3 per frame: 3 at i = 0, 33 at i = 10.
    const int32_t height = 3 * kWorldSub + (top - 3 * kWorldSub) * i / (kBuildupFrames - 1);
    // The second clip value is kept to a third of the height while the building is low, then stays
    // at 3 world pixels. The seed changes with the frame, and the shadow is cut at the same height
    // as the picture.
    buildup.add(renderPicture(blueprint.scene, scratch,
                              {height, std::min(3 * kWorldSub, height / 3), seed + static_cast<uint32_t>(i)}),
                renderShadow(blueprint.scene.clampedTo(height), scratch));
  }
  art.buildup = buildup.finish();

  // The first pass fills art.lamps and the second art.lampsDamaged, with equal frame counts so
  // that either can play in place of the other.
  for (bool damagedLamps : {false, true}) {
    SheetBuilder lamps(scratch.originX, scratch.originY);
    for (int i = 0; i < kLampAnimFrames; ++i)
      lamps.add(lampFrame(blueprint.lamps, scratch, i, damagedLamps, seed));
    (damagedLamps ? art.lampsDamaged : art.lamps) = lamps.finish();
  }
  return art;
}

}  // namespace veldrun::demo
