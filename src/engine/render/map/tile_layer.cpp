/*
 * Turns the map's cells into textured quads and draws them. The constructor finds each cell's
 * image, draws an image shared by several cells once, packs the pictures into an atlas and lays
 * out one quad per cell, so a cell's index in `cells.all()` is also its quad's index and its row
 * slot. The first draw() copies the quads into a GL mesh, and updateLighting() writes to whichever
 * of the two holds them at the time. Cells and lighting are kept by reference and must outlive the
 * layer.
 */
#include "engine/render/map/tile_layer.h"

#include <map>

#include "common/log.h"
#include "engine/data/formats/tmp/tmp_cell_bitmap.h"
#include "engine/render/coords/coords.h"
#include "engine/render/sprites/billboard.h"

namespace veldrun::render {

namespace {

// The variant a cell shows: picked by its position, so that the same map
// always looks the same (the choice changes only the picture).
RandomPick variantPickFor(const MapTile& tile) {
  // The unsigned products wrap, and the remainder brings the hash into min..max inclusive: cell
  // (1, 0) with the range 0..3 gets 73856093 % 4 = 1.
  return
      [hash = static_cast<uint32_t>(tile.rx) * 73856093u ^ static_cast<uint32_t>(tile.ry) * 19349663u](
          int min, int max) { return min + static_cast<int>(hash % static_cast<uint32_t>(max - min + 1)); };
}

struct CellPicture {
  TmpCellBitmap picture;
  std::shared_ptr<const TmpFile> file;
};

}  // namespace

TileLayer::TileLayer(const MapCells& cells, const Lighting& lighting, int maxTextureSide)
    : cells_(cells), lighting_(lighting) {
  const std::vector<MapCell>& all = cells.all();
  std::map<const TmpImage*, size_t> pictureOf;
  std::vector<CellPicture> pictures;
  std::vector<std::optional<size_t>> cellPicture(all.size());
  for (size_t i = 0; i < all.size(); ++i) {
    const MapCell& cell = all[i];
    if (!cells.tileSets() || !cell.image) continue;
    TileSets::TileImage image;
    try {
      image = cells.tileSets()->getTileImage(cell.drawnTileNum, cell.drawnSubTile, variantPickFor(cell.tile));
    } catch (const TileSetError&) {
      continue;  // MapCells checked the base file; a variant may still lack the sub-tile
    }
    // The index is reserved before the picture exists: pictures.size() is the place that the
    // push_back below fills.
    auto [found, added] = pictureOf.try_emplace(image.image, pictures.size());
    if (added) {
      try {
        pictures.push_back(
            {drawTmpCell(*image.image, image.file->blockWidth, image.file->blockHeight), image.file});
      } catch (const Error& e) {
        log::warn("MapTileLayer", "bad tmpFile or subTile: {}", e.what());
        // If the entry stayed, the next cell with this image would take an index that belongs to
        // another picture or to none.
        pictureOf.erase(found);
        continue;
      }
    }
    cellPicture[i] = found->second;
  }
  std::vector<const Bitmap*> bitmaps;
  // Pointers into `pictures` are taken only now that it has stopped growing; their order makes
  // atlas_.rects[n] the place of pictures[n].
  for (const CellPicture& p : pictures) bitmaps.push_back(&p.picture.bitmap);
  atlas_ = packTextureAtlas(bitmaps, maxTextureSide);
  pictureCount_ = pictures.size();

  quads_.resize(all.size());
  for (size_t i = 0; i < all.size(); ++i) {
    const MapCell& cell = all[i];
    // Cells without a picture are added too, or later slots would no longer match the quad
    // indices.
    rows_.add(screenRowOf({cell.tile.rx, cell.tile.ry}));
    if (!cellPicture[i]) continue;  // an empty quad draws nothing
    const TmpCellBitmap& picture = pictures[*cellPicture[i]].picture;
    // Raised cells and extra images show above the cell's row, extra images may hang below it.
    const int rowPixels = static_cast<int>(Coords::HEIGHT_LEVEL_PIXELS);
    // Pixels are rounded up to whole rows: if a level were 15 pixels, a dy of 20 would give (20 +
    // 14) / 15 = 2 rows above. The height z lifts the whole picture, so it adds to the reach above
    // and takes from the reach below.
    rows_.setReach(cell.tile.z + (picture.dy + rowPixels - 1) / rowPixels,
                   (picture.bitmap.height() - picture.dy + rowPixels - 1) / rowPixels - cell.tile.z);
    const AtlasRect& rect = atlas_.rects[*cellPicture[i]];
    // The diamond's top-left lies half a cell left of the cell's top corner;
    // the extra image hangs above or left of it by (dx, dy).
    const BillboardRect placement{-Coords::ISO_TILE_SIZE - picture.dx, static_cast<double>(-picture.dy),
                                  static_cast<double>(rect.width), static_cast<double>(rect.height)};
    quads_[i] = billboardQuad(Coords::tile3dToWorld(cell.tile.rx, cell.tile.ry, cell.tile.z), placement,
                              gl::pixelUvRect(rect.x, rect.y, rect.width, rect.height, atlas_.pixels.width(),
                                              atlas_.pixels.height()),
                              lightOf(cell));
  }
}

std::array<float, 4> TileLayer::lightOf(const MapCell& cell) const {
  const glm::dvec3 light = lighting_.compute(LightingType::Full, {cell.tile.rx, cell.tile.ry}, cell.tile.z);
  return {static_cast<float>(light.r), static_cast<float>(light.g), static_cast<float>(light.b), 1};
}

void TileLayer::updateLighting(const LightingChange& change) {
  const std::vector<MapCell>& all = cells_.all();
  auto relight = [&](size_t i) {
    // Once the mesh exists quads_ is empty, so the edit has to go to the mesh.
    gl::SpriteQuad& quad = mesh_ ? mesh_->edit(i) : quads_[i];
    setQuadMultiplier(quad, lightOf(all[i]));
  };
  if (change.everything) {
    for (size_t i = 0; i < all.size(); ++i) relight(i);
    return;
  }
  for (const MapPoint& point : change.cells) {
    // cells_.at() points into `all`, so the pointer difference is the cell's index; points off the
    // map are skipped.
    if (const MapCell* cell = cells_.at(point.rx, point.ry)) relight(static_cast<size_t>(cell - all.data()));
  }
}

void TileLayer::draw(gl::Device& device, const gl::PaletteMaterial& material, const glm::mat4& transform,
                     const gl::Texture& isoPalette, const RowRange& rows) {
  // Light changes made before the first draw are already in quads_, so this copy carries them
  // over.
  if (!mesh_) {
    texture_.emplace(gl::Texture::fromBitmap(atlas_.pixels));
    mesh_.emplace(quads_.size(), gl::BufferUsage::Static);
    for (size_t i = 0; i < quads_.size(); ++i) mesh_->set(i, quads_[i]);
    quads_ = {};  // the mesh keeps them now
  }
  device.apply({.blend = gl::BlendMode::Opaque});
  material.use({.indexTexture = &*texture_,
                .paletteTexture = &isoPalette,
                .transform = transform,
                .alphaTest = gl::kSpriteAlphaTest});
  const auto [begin, end] = rows_.slotsFor(rows);
  mesh_->draw(device, begin, end - begin);
}

}  // namespace veldrun::render
