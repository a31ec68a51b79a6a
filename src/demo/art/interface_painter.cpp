#include "demo/art/interface_painter.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "demo/art/art_random.h"
#include "demo/art/fixed_trig.h"
#include "demo/art/palette_layout.h"
#include "demo/art/raster.h"
#include "engine/data/formats/shp/shroud_frames.h"

namespace veldrun::demo {
namespace {

constexpr int kCellWidth = 60, kCellHeight = 30;

// Where a pixel lies across the cell: u along x (0 at the −x edge, 120 at
// the +x edge), v along y likewise.
struct CellPosition {
  int u;
  int v;
};

CellPosition cellPosition(int px, int py) {
  const int x2 = 2 * px + 1 - kCellWidth, y2 = 2 * py + 1;
  return {x2 + 2 * y2, 2 * y2 - x2};
}

// How dark (0..120, 120 black) a pixel of an explored cell is next to the
// unexplored neighbours a shroud frame stands for: black at a shared edge
// or corner, clear half a cell away.
int shroudDarkness(CellPosition p, const ShroudNeighbours& dark) {
  constexpr int kFade = 60;
  // The −y, +x, +y and −x edges, then the corners at (−1, −1), (−1, +1), (+1, −1), (+1, +1).
  const std::array<int, 4> edgeDistance = {p.v, 120 - p.u, 120 - p.v, p.u};
  const std::array<std::array<int, 2>, 4> corner = {{{0, 0}, {0, 120}, {120, 0}, {120, 120}}};
  int nearest = kFade;
  for (int i = 0; i < 4; ++i) {
    if (dark.edges & (1 << i)) nearest = std::min(nearest, edgeDistance[static_cast<size_t>(i)]);
    if (dark.corners & (1 << i)) {
      const auto& c = corner[static_cast<size_t>(i)];
      nearest = std::min(nearest, std::max(std::abs(p.u - c[0]), std::abs(p.v - c[1])));
    }
  }
  return (kFade - std::clamp(nearest, 0, kFade)) * 120 / kFade;
}

// The index of a darkness in the shroud's grey palette: 1 is black and
// 2 + k the grey k / 125 of white.
uint8_t shroudIndex(int darkness) {
  if (darkness >= 120) return 1;
  return static_cast<uint8_t>(2 + (120 - darkness) * 125 / 120);
}

bool insideDiamond(int px, int py) {
  const CellPosition p = cellPosition(px, py);
  return p.u >= 0 && p.u <= 120 && p.v >= 0 && p.v <= 120;
}

// A 5 × 7 block font for the title's letters.
struct Glyph {
  char letter;
  std::array<std::string_view, 7> rows;
};
constexpr Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
};

const Glyph* glyphOf(char letter) {
  for (const Glyph& glyph : kGlyphs) {
    if (glyph.letter == letter) return &glyph;
  }
  return nullptr;
}

// Text centred on `centreX`, each font pixel a `scale`-sized block, with a
// dark outline one block wide.
void drawText(IndexedImage& image, std::string_view text, int centreX, int top, int scale, Ramp ramp) {
  const int advance = 6 * scale, width = static_cast<int>(text.size()) * advance - scale;
  for (int pass = 0; pass < 2; ++pass) {
    int left = centreX - width / 2;
    for (char letter : text) {
      if (const Glyph* glyph = glyphOf(letter)) {
        for (int row = 0; row < 7; ++row) {
          for (int column = 0; column < 5; ++column) {
            if (glyph->rows[static_cast<size_t>(row)][static_cast<size_t>(column)] != '#') continue;
            const int x0 = left + column * scale, y0 = top + row * scale;
            const int grow = pass == 0 ? scale / 3 + 1 : 0;
            for (int y = y0 - grow; y < y0 + scale + grow; ++y) {
              for (int x = x0 - grow; x < x0 + scale + grow; ++x) {
                // Outline first, then the letter lit from above.
                image.set(x, y,
                          pass == 0 ? palette_index::kBlack : ramp.shade(2 + (y - top) * 8 / (7 * scale)));
              }
            }
          }
        }
      }
      left += advance;
    }
  }
}

// A dusk battlefield with a title and a line under it.
IndexedImage titlePicture(std::string_view title, std::string_view line) {
  IndexedImage image(kTitleWidth, kTitleHeight);
  const int horizon = 380;
  for (int y = 0; y < kTitleHeight; ++y) {
    for (int x = 0; x < kTitleWidth; ++x) {
      uint8_t index;
      if (y < horizon) {
        // Dusk: deep blue at the top, a fiery band at the horizon.
        const int t = y * 16 * 16 / horizon;
        index = t < 11 * 16 ? ramps::kWater.shade(15 - ditherLevel(t / 16, t % 16, x, y) * 10 / 11)
                            : ramps::kFire.shade(ditherLevel(15 - (t - 11 * 16) * 3 / 16, 0, x, y));
      } else {
        const int t = (y - horizon) * 16 * 12 / (kTitleHeight - horizon);
        index = ramps::kGrass.shade(12 - ditherLevel(t / 16, t % 16, x, y) +
                                    (fractalNoise(7, x, y, 8) - 128) / 64);
      }
      image.set(x, y, index);
    }
  }
  // Distant ridges against the sky.
  for (int x = 0; x < kTitleWidth; ++x) {
    const int ridge = horizon - 30 - valueNoise(11, x, 0, 90) / 6 - valueNoise(12, x, 0, 23) / 20;
    for (int y = ridge; y < horizon; ++y) image.set(x, y, ramps::kRock.shade(13 + (y - ridge) / 20));
  }
  // Silhouettes of a base on the ridge: blocks, a dome and a chimney.
  struct Block {
    int x, width, height;
  };
  constexpr Block kBlocks[] = {{90, 70, 40}, {170, 40, 64}, {560, 90, 46}, {660, 30, 90}, {700, 60, 30}};
  for (const Block& block : kBlocks) {
    for (int y = horizon - block.height; y < horizon; ++y) {
      for (int x = block.x; x < block.x + block.width; ++x) image.set(x, y, palette_index::kBlack);
    }
    image.set(block.x + block.width / 2, horizon - block.height - 1, palette_index::kLampRed);
  }
  // A dome: the upper half of an ellipse standing on the ridge.
  fillEllipseHalf(2 * 235, 2 * horizon, 80, 60, image.width, horizon,
                  [&](int x, int y) { image.set(x, y, palette_index::kBlack); });
  drawText(image, title, kTitleWidth / 2, 150, 14, ramps::kHouse);
  drawText(image, line, kTitleWidth / 2, 270, 5, ramps::kConcrete);
  return image;
}

constexpr int kAnimScratch = 64, kAnimAnchor = 32;

void polygon(IndexedImage& image, std::initializer_list<std::pair<int, int>> points, uint8_t index) {
  std::vector<SubPoint> sub;
  for (auto [x, y] : points) sub.push_back(pixelPoint(x, y));
  fillPolygon(sub, image.width, image.height, [&](int x, int y) { image.set(x, y, index); });
}

// A spanner turning back and forth over the building under repair.
IndexedImage wrenchFrame(int frame) {
  IndexedImage image(kAnimScratch, kAnimScratch);
  const int swing = fixedSin(frame * 8) * 3 / kTrigOne;  // steps of the 64-step circle
  auto at = [&](int x, int y) {
    int32_t rx = x, ry = y;
    rotateFixed(swing, rx, ry);
    return std::pair{kAnimAnchor + rx, kAnimAnchor - 6 + ry};
  };
  polygon(image, {at(-2, -12), at(2, -12), at(2, 12), at(-2, 12)}, ramps::kSteel.shade(5));
  for (int side : {-1, 1})
    polygon(image, {at(side * 2, -12), at(side * 7, -16), at(side * 5, -19), at(0, -15)},
            ramps::kSteel.shade(3));
  polygon(image, {at(-3, 10), at(3, 10), at(3, 15), at(-3, 15)}, ramps::kSteel.shade(8));
  return image;
}

// Ore dust rising from a flat patch.
IndexedImage oreGatherFrame(int frame) {
  IndexedImage image(kAnimScratch, kAnimScratch);
  ArtRandom random(seedFromName("ore gather"));
  for (int i = 0; i < 24; ++i) {
    const int x = random.range(-18, 18), y = random.range(-8, 8), phase = random.range(0, 7);
    const int rise = (frame + phase) % 8;
    if (std::abs(x) * 8 / 18 + std::abs(y) > 9) continue;
    image.set(kAnimAnchor + x, kAnimAnchor + y - rise, ramps::kOre.shade(2 + rise));
  }
  return image;
}

// A diamond that pulses around a unit hidden behind something.
IndexedImage behindFrame(int frame) {
  IndexedImage image(kAnimScratch, kAnimScratch);
  const int r = 10 + (frame % 5);
  for (int i = 0; i <= 2 * r; ++i) {
    const int dy = (i - r) / 2;
    for (int sign : {-1, 1}) {
      image.set(kAnimAnchor + i - r, kAnimAnchor + sign * (r / 2 - std::abs(dy)), palette_index::kWhite);
    }
  }
  return image;
}

// A turning crosshair.
IndexedImage bombCursorFrame(int frame) {
  IndexedImage image(kAnimScratch, kAnimScratch);
  for (int step = 0; step < 64; ++step) {
    image.set(kAnimAnchor + fixedCos(step) * 14 / kTrigOne, kAnimAnchor + fixedSin(step) * 14 / kTrigOne,
              palette_index::kLampRed);
  }
  for (int arm = 0; arm < 4; ++arm) {
    const int angle = arm * 16 + frame * 2;
    for (int d = 8; d <= 20; ++d)
      image.set(kAnimAnchor + fixedCos(angle) * d / kTrigOne, kAnimAnchor + fixedSin(angle) * d / kTrigOne,
                palette_index::kLampRed);
  }
  return image;
}

// A pole with a light in the owner's colour that blinks.
IndexedImage beaconFrame(int frame) {
  IndexedImage image(kAnimScratch, kAnimScratch);
  for (int y = kAnimAnchor - 22; y <= kAnimAnchor; ++y) {
    image.set(kAnimAnchor, y, ramps::kSteel.shade(4));
    image.set(kAnimAnchor + 1, y, ramps::kSteel.shade(9));
  }
  fillEllipse(kAnimAnchor, kAnimAnchor, 4, 2, image, ramps::kSteel.shade(11));
  const int glow = frame < 4 ? 4 - frame : frame - 4;
  fillEllipse(kAnimAnchor, kAnimAnchor - 24, 2 + glow / 2, 2 + glow / 2, image,
              ramps::kHouse.shade(4 - glow));
  return image;
}

}  // namespace

ArtSheet paintShroud() {
  SheetBuilder sheet = SheetBuilder::fixedCanvas(kCellWidth, kCellHeight);
  for (int frame = 0; frame < kShroudFrameCount; ++frame) {
    const ShroudNeighbours dark = shroudFrameNeighbours(frame);
    IndexedImage image(kCellWidth, kCellHeight);
    for (int y = 0; y < kCellHeight; ++y) {
      for (int x = 0; x < kCellWidth; ++x) {
        if (!insideDiamond(x, y)) continue;
        const int darkness = frame == kShroudSolidFrame ? 120 : shroudDarkness(cellPosition(x, y), dark);
        if (darkness > 0) image.set(x, y, shroudIndex(darkness));
      }
    }
    sheet.add(image);
  }
  return sheet.finish();
}

ArtSheet paintTitleScreen() {
  SheetBuilder sheet = SheetBuilder::fixedCanvas(kTitleWidth, kTitleHeight);
  sheet.add(titlePicture("VELDRUN", "DEMO CONTENT"));
  return sheet.finish();
}

ArtSheet paintLoadingScreen(Side side) {
  SheetBuilder sheet = SheetBuilder::fixedCanvas(kTitleWidth, kTitleHeight);
  sheet.add(titlePicture(side == Side::Allied ? "ALLIES" : "SOVIETS", "VELDRUN DEMO CONTENT"));
  return sheet.finish();
}

ArtSheet paintInterfaceAnim(InterfaceAnim kind) {
  SheetBuilder sheet(kAnimAnchor, kAnimAnchor);
  const int frames = kind == InterfaceAnim::BehindMarker ? 10 : 8;
  for (int frame = 0; frame < frames; ++frame) {
    switch (kind) {
      case InterfaceAnim::RepairWrench:
        sheet.add(wrenchFrame(frame));
        break;
      case InterfaceAnim::OreGather:
        sheet.add(oreGatherFrame(frame));
        break;
      case InterfaceAnim::BehindMarker:
        sheet.add(behindFrame(frame));
        break;
      case InterfaceAnim::BombCursor:
        sheet.add(bombCursorFrame(frame));
        break;
      case InterfaceAnim::PlacementBeacon:
        sheet.add(beaconFrame(frame));
        break;
    }
  }
  return sheet.finish();
}

}  // namespace veldrun::demo
