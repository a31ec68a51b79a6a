/*
 * Keeps one quad per shroud cell that can cover the map and gives it the frame that suits its
 * neighbours. The constructor draws the frames into an atlas, collects the cells as slots sorted
 * by screen row and frames each of them. From then on draw() calls update(), which compares
 * revisions and lets reframe() rewrite the quads whose frame changed. Slots, quads and row entries
 * share one index, and slotOf_ leads from a grid position back to it, so the slots must keep their
 * order. The shroud is held by reference and must outlive the layer.
 */
#include "engine/render/shroud/shroud_layer.h"

#include <algorithm>
#include <cmath>

#include "common/log.h"
#include "engine/data/formats/shp/shroud_frames.h"
#include "engine/render/coords/coords.h"
#include "engine/render/sprites/billboard.h"

namespace veldrun::render {

namespace {

constexpr int kCellWidth = 60, kCellHeight = 30;

// Every frame on its own cell-sized canvas, so all cells share one geometry.
std::vector<Bitmap> framePictures(const ShpFile& file) {
  std::vector<Bitmap> pictures;
  // One picture is pushed per frame number even when the file lacks it, because frameUvs_ is
  // indexed by that number.
  for (int frame = 0; frame < kShroudFrameCount; ++frame) {
    int used = frame;
    if (used >= file.numImages()) used = shroudFrameNeighbours(frame).edges;
    // The solid frame, or the file's last one if it is shorter still. A file without images gives
    // −1 here and leaves the canvas blank.
    if (used >= file.numImages()) used = std::min(kShroudSolidFrame, file.numImages() - 1);
    Bitmap canvas(kCellWidth, kCellHeight, PixelFormat::Indexed);
    if (used >= 0) {
      // A file canvas 100 pixels wide overhangs the 60-pixel cell by 20 on each side, so an image
      // at x = 25 lands at x = 5.
      const ShpImage& image = file.getImage(used);
      // The file's canvas is centred on the cell.
      const int x = image.x - (file.width() - kCellWidth) / 2,
                y = image.y - (file.height() - kCellHeight) / 2;
      if (image.hasData()) canvas.drawIndexed(image.imageData, image.width, image.height, x, y);
    }
    pictures.push_back(std::move(canvas));
  }
  if (file.numImages() < kShroudFrameCount)
    log::warn("ShroudLayer", "{} has {} frames of {}; the missing ones use simpler frames", file.filename(),
              file.numImages(), kShroudFrameCount);
  return pictures;
}

bool unexplored(const ShroudView& shroud, int sx, int sy) {
  return shroud.typeAt(sx, sy) == ShroudType::Unexplored;
}

}  // namespace

Palette shroudPalette() {
  std::vector<Color> colors;
  for (int i = 0; i < 256; ++i) {
    // Index 64 gives 62 / 125 × 255, floored to 126; 127 reaches 255 and the rest stay there.
    // Under multiply blending 255 leaves the scene as it is and 0 blackens it.
    const int grey = i < 2 ? 0 : std::min(255, static_cast<int>(std::floor((i - 2) / 125.0 * 255)));
    colors.push_back(Color::fromRgb(grey, grey, grey));
  }
  return Palette::fromColors(std::move(colors));
}

int shroudCellFrame(const ShroudView& shroud, int sx, int sy) {
  if (unexplored(shroud, sx, sy)) return kShroudSolidFrame;
  // The bit values are the ones shroudFrameFor() expects. With only the cells at sy − 1 and sx + 1
  // unexplored, edges is 1 | 2 = 3 and corners is 0. Neighbours outside the grid count as
  // unexplored, so explored cells on its border get an edge too.
  const int edges = (unexplored(shroud, sx, sy - 1) ? 1 : 0) | (unexplored(shroud, sx + 1, sy) ? 2 : 0) |
                    (unexplored(shroud, sx, sy + 1) ? 4 : 0) | (unexplored(shroud, sx - 1, sy) ? 8 : 0);
  const int corners =
      (unexplored(shroud, sx - 1, sy - 1) ? 1 : 0) | (unexplored(shroud, sx - 1, sy + 1) ? 2 : 0) |
      (unexplored(shroud, sx + 1, sy - 1) ? 4 : 0) | (unexplored(shroud, sx + 1, sy + 1) ? 8 : 0);
  return shroudFrameFor(edges, corners);
}

ShroudLayer::ShroudLayer(const MapCells& cells, const ShroudView& shroud, const ShpFile& frames,
                         int maxTextureSide)
    : shroud_(shroud) {
  const std::vector<Bitmap> pictures = framePictures(frames);
  std::vector<const Bitmap*> bitmaps;
  for (const Bitmap& picture : pictures) bitmaps.push_back(&picture);
  atlas_ = packTextureAtlas(bitmaps, maxTextureSide);
  for (const AtlasRect& r : atlas_.rects)
    frameUvs_.push_back(
        gl::pixelUvRect(r.x, r.y, r.width, r.height, atlas_.pixels.width(), atlas_.pixels.height()));

  // Only shroud cells over the map: the ground cell under it, or a raised
  // cell further down-right that is drawn over it.
  const int padding = shroud.padding();
  for (int sy = 0; sy < shroud.height(); ++sy) {
    for (int sx = 0; sx < shroud.width(); ++sx) {
      const MapPoint ground = shroud.toMapCell(sx, sy);
      bool overMap = false;
      // Walks down the diagonal as far as the padding can shift a raised cell. With a padding of
      // 3, shroud cell (0, 0) lies over (−3, −3) and is kept if map cell (0, 0) exists, found at k
      // = 3.
      for (int k = 0; k <= padding && !overMap; ++k)
        overMap = cells.at(ground.rx + k, ground.ry + k) != nullptr;
      // Frame −1 matches no real frame, so the first reframe() always sets the quad.
      if (overMap) slots_.push_back({sx, sy, -1});
    }
  }
  // By screen row, so that a view's rows are one range of slots.
  std::stable_sort(slots_.begin(), slots_.end(),
                   [](const Slot& a, const Slot& b) { return a.sx + a.sy < b.sx + b.sy; });
  slotOf_.assign(static_cast<size_t>(shroud.width()) * shroud.height(), -1);
  for (size_t slot = 0; slot < slots_.size(); ++slot) {
    const Slot& cell = slots_[slot];
    slotOf_[static_cast<size_t>(cell.sy) * shroud.width() + cell.sx] = static_cast<int>(slot);
    rows_.add(screenRowOf(shroud.toMapCell(cell.sx, cell.sy)));
    quads_.push_back(cellQuad(cell));
  }
  rows_.setReach(0, 2);
  // Runs after the quads are laid out, since reframe() edits them in place.
  for (size_t slot = 0; slot < slots_.size(); ++slot) reframe(slot);
  seenRevision_ = shroud.revision();
}

gl::SpriteQuad ShroudLayer::cellQuad(const Slot& slot) const {
  const MapPoint ground = shroud_.toMapCell(slot.sx, slot.sy);
  const BillboardRect rect{-kCellWidth / 2.0, 0, kCellWidth, kCellHeight};
  // The solid frame's coordinates are only a start: reframe() writes the real ones after either
  // use of this quad.
  return billboardQuad(Coords::tile3dToWorld(ground.rx, ground.ry, 0), rect, frameUvs_[kShroudSolidFrame]);
}

// Gives −1 both outside the grid and for cells that have no slot.
int ShroudLayer::frameAt(int sx, int sy) const {
  if (sx < 0 || sy < 0 || sx >= shroud_.width() || sy >= shroud_.height()) return -1;
  const int slot = slotOf_[static_cast<size_t>(sy) * shroud_.width() + sx];
  return slot < 0 ? -1 : slots_[static_cast<size_t>(slot)].frame;
}

void ShroudLayer::reframe(size_t slot) {
  Slot& s = slots_[slot];
  const int frame = shroudCellFrame(shroud_, s.sx, s.sy);
  if (frame == s.frame) return;
  // Read before the frame is overwritten: it tells whether the quad is collapsed at the moment.
  const bool wasClear = s.frame == 0;
  s.frame = frame;
  gl::SpriteQuad& quad = mesh_ ? mesh_->edit(slot) : quads_[slot];
  // A clear frame draws nothing: its quad collapses to a point, which the
  // rasteriser drops at once; it unfolds again when the cell darkens.
  if (frame == 0) {
    for (gl::SpriteVertex& v : quad) v.x = quad[0].x, v.y = quad[0].y, v.z = quad[0].z;
  } else if (wasClear) {
    // The collapse lost three of the corners, so the quad is built anew from the cell.
    quad = cellQuad(s);
  }
  setQuadUv(quad, frameUvs_[static_cast<size_t>(frame)]);
}

void ShroudLayer::update() {
  if (shroud_.revision() == seenRevision_) return;
  seenRevision_ = shroud_.revision();
  // The revision tells that something changed but not where, so each slot is checked; those with
  // an unchanged frame return early.
  for (size_t slot = 0; slot < slots_.size(); ++slot) reframe(slot);
}

void ShroudLayer::draw(gl::Device& device, const gl::PaletteMaterial& material, const glm::mat4& transform,
                       const gl::Texture& shroudPalette, const RowRange& rows) {
  // Comes before the mesh is built, so on the first draw pending changes go into quads_ and are
  // copied along.
  update();
  if (!mesh_) {
    texture_.emplace(gl::Texture::fromBitmap(atlas_.pixels));
    mesh_.emplace(quads_.size(), gl::BufferUsage::Dynamic);
    for (size_t i = 0; i < quads_.size(); ++i) mesh_->set(i, quads_[i]);
    quads_ = {};
  }
  device.apply({.blend = gl::BlendMode::Multiply});
  material.use({.indexTexture = &*texture_,
                .paletteTexture = &shroudPalette,
                .transform = transform,
                .alphaTest = 0.01f});
  const auto [begin, end] = rows_.slotsFor(rows);
  mesh_->draw(device, begin, end - begin);
}

}  // namespace veldrun::render
