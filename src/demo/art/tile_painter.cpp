#include "demo/art/tile_painter.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "demo/art/art_random.h"
#include "demo/art/ground_shaders.h"
#include "demo/art/iso_scene.h"
#include "demo/art/palette_layout.h"

namespace veldrun::demo {
namespace {

// The scratch canvas holds the diamond box at (kBoxX, kBoxY) with room above
// it for cliffs and raised corners.
constexpr int kScratchWidth = 140, kScratchHeight = 150, kBoxX = 40, kBoxY = 100;
constexpr int kCliffLevels = 4;

using Shader = std::function<uint8_t(const ShadeInput&)>;

bool insideDiamond(int col, int row) {
  if (row < 0 || row >= kTileHeight) return false;
  const DiamondRow r = diamondRow(row);
  return col >= r.start && col < r.start + r.count;
}

IndexedImage paintRaised(const IsoScene& scene) {
  IndexedImage image(kScratchWidth, kScratchHeight);
  scene.render(image, kBoxX + kTileWidth / 2, kBoxY);
  return image;
}

// The flat ground of the cell, a pixel larger all round so that the whole
// diamond is covered (the texture repeats per cell, so the margin matches).
IndexedImage paintBase(const Shader& shader) {
  IsoScene scene;
  Material m;
  m.shader = shader;
  const int material = scene.addMaterial(m);
  scene.addPolygon({px(-2, -2, 0), px(32, -2, 0), px(32, 32, 0), px(-2, 32, 0)}, material);
  return paintRaised(scene);
}

// A world coordinate as an offset from the centre of its cell (−15..14).
int fromCellCentre(int world) {
  return ((world % kCellPixels) + kCellPixels) % kCellPixels - kCellPixels / 2;
}

Rgb average(const ArtPalette& palette, const std::vector<uint8_t>& indices) {
  if (indices.empty()) return {};
  uint32_t r = 0, g = 0, b = 0;
  for (uint8_t i : indices) {
    r += palette[i].r;
    g += palette[i].g;
    b += palette[i].b;
  }
  const auto n = static_cast<uint32_t>(indices.size());
  return {static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n)};
}

struct CellSpec {
  TileTerrain terrain = TileTerrain::Clear;
  int ramp = 0;
  int height = 0;
};

// The raised picture with every empty pixel beside a painted one in its row
// painted too. Polygons leave out their lower and right edges, and where a
// raised edge lies outside the diamond no other tile fills that pixel: the
// neighbour in front meets the edge with its fixed diamond, so without this
// a dotted dark line runs along the tops of hills and cliffs.
IndexedImage widenedByAPixel(const IndexedImage& raised) {
  IndexedImage widened = raised;
  for (int y = 0; y < raised.height; ++y) {
    for (int x = 0; x < raised.width; ++x) {
      if (raised.at(x, y) != 0) continue;
      const uint8_t beside = raised.at(x - 1, y) != 0 ? raised.at(x - 1, y) : raised.at(x + 1, y);
      widened.set(x, y, beside);
    }
  }
  return widened;
}

// Cuts the diamond (raised picture over the base) and the extra image (the
// raised picture outside the diamond) out of the scratch canvases.
TileCellArt cutCell(const IndexedImage& base, const IndexedImage* raisedPicture, const CellSpec& spec,
                    const ArtPalette& palette) {
  const std::optional<IndexedImage> widened =
      raisedPicture != nullptr ? std::optional(widenedByAPixel(*raisedPicture)) : std::nullopt;
  const IndexedImage* raised = widened ? &*widened : nullptr;
  TileCellArt cell;
  cell.terrain = spec.terrain;
  cell.rampType = spec.ramp;
  cell.height = spec.height;
  std::vector<uint8_t> left, right;
  for (int row = 0; row < kTileHeight; ++row) {
    const DiamondRow r = diamondRow(row);
    for (int col = r.start; col < r.start + r.count; ++col) {
      uint8_t index = raised != nullptr ? raised->at(kBoxX + col, kBoxY + row) : 0;
      if (index == 0) index = base.at(kBoxX + col, kBoxY + row);
      cell.diamond.push_back(index);
      (col < kTileWidth / 2 ? left : right).push_back(index);
    }
  }
  cell.radarLeft = average(palette, left);
  cell.radarRight = average(palette, right);
  if (raised == nullptr) return cell;
  int minX = kScratchWidth, minY = kScratchHeight, maxX = -1, maxY = -1;
  for (int y = 0; y < kScratchHeight; ++y) {
    for (int x = 0; x < kScratchWidth; ++x) {
      if (raised->at(x, y) == 0 || insideDiamond(x - kBoxX, y - kBoxY)) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  if (maxX < 0) return cell;
  cell.extraX = minX - kBoxX;
  cell.extraY = minY - kBoxY;
  cell.extraWidth = maxX - minX + 1;
  cell.extraHeight = maxY - minY + 1;
  for (int y = minY; y <= maxY; ++y) {
    for (int x = minX; x <= maxX; ++x) {
      cell.extra.push_back(insideDiamond(x - kBoxX, y - kBoxY) ? 0 : raised->at(x, y));
    }
  }
  return cell;
}

TileTemplateArt singleCell(TileCellArt cell) {
  TileTemplateArt t;
  t.cells.push_back(std::move(cell));
  return t;
}

TileArt flatTile(const Shader& shader, CellSpec spec, const ArtPalette& palette) {
  TileArt tile;
  tile.files.push_back(singleCell(cutCell(paintBase(shader), nullptr, spec, palette)));
  return tile;
}

// A tile with a base file and variants a, b, …: the same shader family with other detail seeds.
TileArt variedTile(const std::function<Shader(int variant)>& shaderFor, int variants, CellSpec spec,
                   const ArtPalette& palette) {
  TileArt tile;
  for (int v = 0; v < variants; ++v)
    tile.files.push_back(flatTile(shaderFor(v), spec, palette).files.front());
  return tile;
}

Shader grass(uint32_t seed, int earth = 0) {
  return [seed, earth](const ShadeInput& in) { return shadeGrass(in, {seed, earth}); };
}

TileArt rampTile(int ramp, const ArtPalette& palette) {
  const auto c = rampCorners(ramp);
  const int32_t lift = kLevelPixels;
  const WorldPoint left = px(0, kCellPixels, c[0] * lift), top = px(0, 0, c[1] * lift),
                   right = px(kCellPixels, 0, c[2] * lift),
                   bottom = px(kCellPixels, kCellPixels, c[3] * lift);
  IsoScene scene;
  Material m;
  m.shader = grass(seedFromName("ramp"));
  const int material = scene.addMaterial(m);
  // Fold along the diagonal whose ends are level, so single raised corners bend cleanly.
  if (c[0] == c[2] && c[1] != c[3]) {
    scene.addPolygon({left, top, right}, material);
    scene.addPolygon({left, right, bottom}, material);
  } else {
    scene.addPolygon({top, right, bottom}, material);
    scene.addPolygon({top, bottom, left}, material);
  }
  const IndexedImage raised = paintRaised(scene);
  TileArt tile;
  tile.files.push_back(
      singleCell(cutCell(paintBase(m.shader), &raised, {TileTerrain::Clear, ramp, 0}, palette)));
  return tile;
}

// A rock face rising kCliffLevels from this cell's back edge(s) up to the
// high ground: `alongY` puts it on the top-right edge (high ground at −y),
// `alongX` on the top-left edge (high ground at −x); neither gives the
// pillar of a convex corner.
TileArt cliffTile(bool alongX, bool alongY, uint32_t seed, const ArtPalette& palette) {
  IsoScene scene;
  Material rock;
  rock.shader = [](const ShadeInput& in) { return shadeRock(in); };
  Material top;
  top.shader = grass(seedFromName("cliff top"));
  const int rockMaterial = scene.addMaterial(rock), topMaterial = scene.addMaterial(top);
  const int height = kCliffLevels * kLevelPixels;
  ArtRandom random(seed);
  // The face is built from slabs of uneven depth for a broken, rocky front.
  // A thin ledge of full height runs behind them, so a slab that sinks never
  // opens a gap against the high ground's cell.
  auto slabs = [&](bool onX) {
    constexpr int kLedgeDepth = 2;
    for (int a = 0; a < kCellPixels; a += 5) {
      const int depth = random.range(7, 13), sink = random.range(0, 3), end = std::min(kCellPixels, a + 5);
      if (onX) {
        scene.addBox(px(0, a, 0), px(depth, end, height - sink), rockMaterial, topMaterial);
        scene.addBox(px(0, a, 0), px(kLedgeDepth, end, height), rockMaterial, topMaterial);
      } else {
        scene.addBox(px(a, 0, 0), px(end, depth, height - sink), rockMaterial, topMaterial);
        scene.addBox(px(a, 0, 0), px(end, kLedgeDepth, height), rockMaterial, topMaterial);
      }
    }
  };
  if (alongX) slabs(true);
  if (alongY) slabs(false);
  if (!alongX && !alongY) scene.addBox(px(0, 0, 0), px(8, 8, height), rockMaterial, topMaterial);
  // Scree at the foot.
  for (int i = 0; i < 6; ++i) {
    const int a = random.range(2, 26), b = random.range(7, 12);
    const WorldPoint at = alongX || (!alongY && i % 2) ? px(b, a, 1) : px(a, b, 1);
    scene.addEllipsoid(at, random.range(1, 3) * kWorldSub, kWorldSub * 3 / 2, rockMaterial, false);
  }
  const IndexedImage raised = paintRaised(scene);
  TileArt tile;
  tile.files.push_back(
      singleCell(cutCell(paintBase(grass(seed)), &raised, {TileTerrain::Cliff, 0, 0}, palette)));
  return tile;
}

// How a shore cell splits into land and water.
enum class ShoreShape {
  Straight,     // water on one side (dx, dy: one of the 8 directions)
  OuterCorner,  // water only in the quadrant (dx, dy)
  InnerCorner,  // water everywhere but the quadrant opposite (dx, dy)
};

TileArt shoreTile(ShoreShape shape, int dx, int dy, const ArtPalette& palette) {
  Shader shader = [shape, dx, dy](const ShadeInput& in) {
    const int x = fromCellCentre(in.x), y = fromCellCentre(in.y);
    int distance = 0;
    switch (shape) {
      case ShoreShape::Straight:
        distance = (dx * x + dy * y) * 100 / ((dx != 0 && dy != 0) ? 141 : 100);
        break;
      case ShoreShape::OuterCorner:
        distance = std::min(dx * x, dy * y);
        break;
      case ShoreShape::InnerCorner:
        distance = std::max(dx * x, dy * y);
        break;
    }
    return shadeShore(in, distance, {seedFromName("shore"), 0});
  };
  return flatTile(shader, {TileTerrain::Shore, 0, 0}, palette);
}

enum class RoadShape { AlongX, AlongY, Cross, TurnXY, TurnYX };

TileArt roadTile(RoadShape shape, const ArtPalette& palette) {
  constexpr int kHalfWidth = 7;
  Shader shader = [shape](const ShadeInput& in) {
    const int x = fromCellCentre(in.x), y = fromCellCentre(in.y);
    const int acrossX = kHalfWidth - std::abs(y), acrossY = kHalfWidth - std::abs(x);
    int inside = -1, rut = 99;
    auto take = [&](int in2, int offset) {
      if (in2 > inside) {
        inside = in2;
        rut = offset;
      }
    };
    switch (shape) {
      case RoadShape::AlongX:
        take(acrossX, y);
        break;
      case RoadShape::AlongY:
        take(acrossY, x);
        break;
      case RoadShape::Cross:
        take(acrossX, y);
        take(acrossY, x);
        break;
      case RoadShape::TurnXY:  // from the −x edge round to the +y edge
        if (x <= kHalfWidth) take(acrossX, y);
        if (y >= -kHalfWidth) take(acrossY, x);
        break;
      case RoadShape::TurnYX:  // from the −y edge round to the +x edge
        if (y <= kHalfWidth) take(acrossY, x);
        if (x >= -kHalfWidth) take(acrossX, y);
        break;
    }
    return shadeRoad(in, inside, rut, {seedFromName("road"), 0});
  };
  return flatTile(shader, {TileTerrain::Dirt, 0, 0}, palette);
}

}  // namespace

DiamondRow diamondRow(int row) {
  const int half = kTileHeight / 2;
  if (row < half) return {kTileWidth / 2 - 2 * (row + 1), 4 * (row + 1)};
  return {2 * (row - half + 1), kTileWidth - 4 * (row - half + 1)};
}

void drawTileCell(IndexedImage& image, const TileCellArt& cell, int x, int y) {
  size_t i = 0;
  for (int row = 0; row < kTileHeight; ++row) {
    const DiamondRow r = diamondRow(row);
    for (int col = r.start; col < r.start + r.count && i < cell.diamond.size(); ++col, ++i) {
      if (cell.diamond[i] != 0) image.set(x + col, y + row, cell.diamond[i]);
    }
  }
  if (!cell.hasExtra()) return;
  for (int ey = 0; ey < cell.extraHeight; ++ey) {
    for (int ex = 0; ex < cell.extraWidth; ++ex) {
      const uint8_t index = cell.extra[static_cast<size_t>(ey) * cell.extraWidth + ex];
      if (index != 0) image.set(x + cell.extraX - cell.x + ex, y + cell.extraY - cell.y + ey, index);
    }
  }
}

std::vector<TileSetArt> paintTemperateTileSets() {
  const ArtPalette palette = makePalette(PaletteKind::Iso);
  std::vector<TileSetArt> sets;
  const auto seeded = [](std::string_view name) {
    return [name](int v) { return grass(seedFromName(name) + static_cast<uint32_t>(v) * 977u); };
  };
  sets.push_back({"Clear", "clear", {variedTile(seeded("clear"), 6, {}, palette)}});
  TileSetArt ramps{"Ramps", "ramp", {}};
  for (int ramp = 1; ramp <= 20; ++ramp) ramps.tiles.push_back(rampTile(ramp, palette));
  sets.push_back(std::move(ramps));
  sets.push_back({"Cliffs",
                  "cliff",
                  {cliffTile(true, false, 11, palette), cliffTile(false, true, 12, palette),
                   cliffTile(true, true, 13, palette), cliffTile(false, false, 14, palette)}});
  sets.push_back(
      {"Water",
       "water",
       {flatTile([](const ShadeInput& in) { return shadeWater(in); }, {TileTerrain::Water, 0, 0}, palette)}});
  TileSetArt shores{"Shore Pieces", "shore", {}};
  for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}}) {
    shores.tiles.push_back(shoreTile(ShoreShape::Straight, dx, dy, palette));
  }
  for (ShoreShape shape : {ShoreShape::OuterCorner, ShoreShape::InnerCorner}) {
    for (auto [dx, dy] : {std::pair{1, 1}, {-1, 1}, {-1, -1}, {1, -1}})
      shores.tiles.push_back(shoreTile(shape, dx, dy, palette));
  }
  sets.push_back(std::move(shores));
  TileSetArt roads{"Dirt Roads", "road", {}};
  for (RoadShape shape :
       {RoadShape::AlongX, RoadShape::AlongY, RoadShape::Cross, RoadShape::TurnXY, RoadShape::TurnYX}) {
    roads.tiles.push_back(roadTile(shape, palette));
  }
  sets.push_back(std::move(roads));
  sets.push_back(
      {"Ore Field Ground",
       "orefld",
       {variedTile([](int v) { return grass(seedFromName("ore field") + static_cast<uint32_t>(v), 150); }, 3,
                   {TileTerrain::Rough, 0, 0}, palette)}});
  return sets;
}

}  // namespace veldrun::demo
