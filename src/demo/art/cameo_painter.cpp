/*
 * Makes sidebar icons by fitting a scene into a small framed panel. Each public function obtains a
 * scene for its kind of object and passes it to cameoOf with a limit on enlargement. There the
 * scene is measured, scaled, measured again, centred and laid over a panel in the side's colour.
 */
#include "demo/art/cameo_painter.h"

#include <algorithm>

#include "demo/art/art_random.h"
#include "demo/art/iso_scene.h"
#include "demo/art/overlay_painter.h"
#include "demo/art/raster.h"
#include "demo/art/voxel_preview.h"

namespace veldrun::demo {
namespace {

// Must be larger than the scenes drawn on it, since their bounds are read from the pixels that
// land here.
constexpr int kScratch = 640;

// The panel behind every icon: a vertical gradient with a bevelled frame.
IndexedImage cameoPanel(Side side) {
  IndexedImage image(kCameoWidth, kCameoHeight);
  const Ramp ramp = side == Side::Allied ? ramps::kSteel : ramps::kRust;
  for (int y = 0; y < kCameoHeight; ++y) {
    for (int x = 0; x < kCameoWidth; ++x) {
      // The shade in sixteenths, split below into a whole level and a remainder for dithering. Row
      // 24 gives 10 * 16 + 8, halfway between levels 10 and 11.
      const int level16 = (7 + y * 7 / kCameoHeight) * 16 + (y * 7 * 16 / kCameoHeight) % 16;
      image.set(x, y, ramp.shade(ditherLevel(level16 >> 4, level16 & 15, x, y)));
    }
  }
  for (int x = 0; x < kCameoWidth; ++x) {
    image.set(x, 0, ramp.shade(3));
    image.set(x, kCameoHeight - 1, ramp.shade(15));
  }
  // Drawn after the rows, so the columns decide the top right and bottom left corners.
  for (int y = 0; y < kCameoHeight; ++y) {
    image.set(0, y, ramp.shade(3));
    image.set(kCameoWidth - 1, y, ramp.shade(15));
  }
  return image;
}

// The scene's picture bounds at scale num/den, drawn on a scratch canvas.
ArtFrame sceneBounds(const IsoScene& scene) {
  IndexedImage scratch(kScratch, kScratch);
  scene.render(scratch, kScratch / 2, kScratch * 2 / 3);
  ArtFrame frame = cropToFrame(scratch);
  // Makes the bounds relative to the scene's origin instead of the canvas corner.
  frame.x -= kScratch / 2;
  frame.y -= kScratch * 2 / 3;
  return frame;
}

// Draws the scene scaled to fit the panel's inner area, centred.
ArtSheet cameoOf(const IsoScene& scene, Side side, int maxPercent) {
  const ArtFrame bounds = sceneBounds(scene);
  const int innerW = kCameoWidth - 6, innerH = kCameoHeight - 6;
  int percent = maxPercent;
  // An empty picture has no size to divide by and keeps maxPercent. Otherwise the tighter side
  // decides: 108 × 60 pixels allow 54 * 100 / 108 = 50 and 42 * 100 / 60 = 70, so 50 is used.
  if (!bounds.empty())
    percent = std::min({maxPercent, innerW * 100 / bounds.width, innerH * 100 / bounds.height});
  const IsoScene fitted = scene.scaled(percent, 100);
  // Measured afresh because rounding while scaling can shift the edges.
  const ArtFrame fittedBounds = sceneBounds(fitted);
  IndexedImage picture(kCameoWidth, kCameoHeight);
  const int originX = kCameoWidth / 2 - (fittedBounds.x + fittedBounds.width / 2);
  const int originY = kCameoHeight / 2 - (fittedBounds.y + fittedBounds.height / 2);
  fitted.render(picture, originX, originY);
  IndexedImage panel = cameoPanel(side);
  panel.overlay(picture, 0, 0);
  SheetBuilder sheet = SheetBuilder::fixedCanvas(kCameoWidth, kCameoHeight);
  sheet.add(panel);
  return sheet.finish();
}

}  // namespace

ArtSheet paintBuildingCameo(BuildingRole role, Side side) {
  return cameoOf(designBuilding(role, side, defaultFoundation(role)).scene, side, 100);
}

ArtSheet paintInfantryCameo(InfantryRole role, Side side) {
  return cameoOf(infantryScene(role, side, 3), side, 300);
}

ArtSheet paintWallCameo(Side side) {
  IsoScene run = wallScene(side, 2 | 8);
  return cameoOf(run, side, 250);
}

ArtSheet paintVehicleCameo(const VehicleArt& art, Side side) {
  std::vector<const VoxelSectionArt*> parts{&art.body};
  // Turret and barrel are optional; the list holds pointers into art.
  if (art.turret) parts.push_back(&*art.turret);
  if (art.barrel) parts.push_back(&*art.barrel);
  return cameoOf(voxelScene(parts, 4), side, 200);
}

}  // namespace veldrun::demo
