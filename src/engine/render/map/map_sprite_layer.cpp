/*
 * Places a list of decorations on the map and draws them as two batches, shadows and pictures. The
 * constructor packs the frames into one atlas, sorts the sprites back to front and builds a quad
 * pair per sprite; from then on a sprite is known by its slot, which is the same in the sorted
 * list, both batches and the row index. Quads wait in plain vectors until the first draw moves
 * them into meshes, so later edits go to whichever of the two holds them.
 */
#include "engine/render/map/map_sprite_layer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/coords/coords.h"
#include "engine/render/coords/iso_coords.h"
#include "engine/render/sprites/billboard.h"

namespace veldrun::render {

namespace {

// Shadows lie this far above the ground so that they never fight with it.
constexpr double kShadowLift = 0.1;

// The picture of a foundation w × h is placed at its front corner (rx + w,
// ry + h) and shifted back up to its top corner, so that it sorts by the
// front while its canvas centre sits on the top corner.
glm::dvec2 foundationShift(int width, int height) {
  // For a 2 × 1 foundation this is {-30, -45}: its front corner lies 30 pixels right of and 45
  // below its top corner.
  return {30.0 * (height - width), -15.0 * (width + height)};
}

Bitmap frameBitmap(const ShpImage& image) {
  // A frame without pixels still yields a bitmap, if an empty one, so that the frames after it
  // keep their atlas index.
  if (!image.hasData() || image.width <= 0 || image.height <= 0) return {};
  Bitmap bitmap(image.width, image.height, PixelFormat::Indexed);
  std::copy(image.imageData.begin(), image.imageData.end(), bitmap.data().begin());
  return bitmap;
}

Palette blackPalette() {
  return Palette::fromColors(std::vector<Color>(256, Color::fromRgb(0, 0, 0)));
}

}  // namespace

MapSpriteLayer::MapSpriteLayer(Style style, const std::vector<MapSprite>& sprites, MapSpriteArtLookup& art,
                               const MapCells& cells, const Lighting& lighting, int maxTextureSide)
    : style_(std::move(style)), lighting_(lighting), black_(blackPalette()) {
  slotOfSource_.assign(sprites.size(), -1);
  std::vector<Bitmap> frames;
  for (size_t i = 0; i < sprites.size(); ++i) {
    const MapSprite& sprite = sprites[i];
    const MapSpriteArt* found = art.find(sprite.type, style_.kind);
    if (!found) continue;
    // Only the first sprite of a file adds its frames. If the first file has 6, the next new file
    // starts at 6, and frame 2 of that one is rectangle 8.
    if (firstRect_.try_emplace(found->shp.get(), frames.size()).second) {
      for (const ShpImage& image : found->shp->images()) frames.push_back(frameBitmap(image));
    }
    // Palettes are told apart by address, and the position in this list is the row the sprite's
    // quad reads.
    auto row = std::find(palettes_.begin(), palettes_.end(), found->palette.get());
    if (row == palettes_.end()) row = palettes_.insert(palettes_.end(), found->palette.get());
    const MapCell* cell = cells.at(sprite.cell.rx, sprite.cell.ry);
    const int z = cell ? cell->tile.z : 0;
    // A frame outside the picture frames falls back to 0, so a shadow frame is never shown as a
    // picture.
    const int frame = sprite.frame >= 0 && sprite.frame < found->usableFrames() ? sprite.frame : 0;
    const glm::dvec3 anchor = Coords::tile3dToWorld(sprite.cell.rx + found->foundationWidth,
                                                    sprite.cell.ry + found->foundationHeight, z);
    // The row comes from the same front corner as the anchor, without the height, so that sorting
    // by anchor also leaves the rows in order. A 2 × 1 sprite on cell (10, 12) gets row 12 + 13 =
    // 25.
    const int anchorRow =
        screenRowOf({sprite.cell.rx + found->foundationWidth, sprite.cell.ry + found->foundationHeight});
    sprites_.push_back(
        {i, found, sprite.cell, anchorRow, z, frame, static_cast<int>(row - palettes_.begin()), anchor,
         foundationShift(found->foundationWidth, found->foundationHeight) + found->drawOffset});
  }
  std::vector<const Bitmap*> bitmaps;
  for (const Bitmap& frame : frames) bitmaps.push_back(&frame);
  atlas_ = packTextureAtlas(bitmaps, maxTextureSide);

  // Back to front: by x + z of the anchor, then x − z, then frame.
  std::stable_sort(sprites_.begin(), sprites_.end(), [](const Placed& a, const Placed& b) {
    const double sa = a.anchor.x + a.anchor.z, sb = b.anchor.x + b.anchor.z;
    if (sa != sb) return sa < sb;
    const double da = a.anchor.x - a.anchor.z, db = b.anchor.x - b.anchor.z;
    if (da != db) return da < db;
    return a.frame < b.frame;
  });
  for (size_t slot = 0; slot < sprites_.size(); ++slot) {
    const Placed& sprite = sprites_[slot];
    // Callers keep using the index from their own list, so the mapping is filled in only after the
    // sort; sprites left out stay at -1.
    slotOfSource_[sprite.source] = static_cast<int>(slot);
    rows_.add(sprite.row);
    // The canvas is centred on the sprite's place: it reaches half the canvas
    // (and the height) above and below the anchor's row.
    const ShpFile& file = *sprite.art->shp;
    // A canvas 60 high with offset -30 at height 2 spans -90 to -30 pixels from its row, so it
    // reaches 6 rows up and none down. The row index keeps the largest reach of the whole layer.
    const double top = sprite.offset.y - file.height() / 2.0 - Coords::HEIGHT_LEVEL_PIXELS * sprite.z;
    const double bottom = sprite.offset.y + file.height() / 2.0 - Coords::HEIGHT_LEVEL_PIXELS * sprite.z;
    rows_.setReach(static_cast<int>(std::ceil(-top / Coords::HEIGHT_LEVEL_PIXELS)),
                   static_cast<int>(std::ceil(bottom / Coords::HEIGHT_LEVEL_PIXELS)));
    quads_.push_back(quadOf(sprites_[slot], false));
    shadowQuads_.push_back(quadOf(sprites_[slot], true));
  }
}

gl::SpriteQuad MapSpriteLayer::quadOf(const Placed& sprite, bool shadow) const {
  const ShpFile& file = *sprite.art->shp;
  // An empty quad still takes up the slot, so the shadow batch stays in step with the pictures.
  if (shadow && !sprite.art->shadow) return {};
  const int frame = shadow ? shadowFrameIndex(sprite.frame, file.numImages()) : sprite.frame;
  const ShpImage& image = file.getImage(frame);
  const AtlasRect& rect = atlas_.rects[firstRect_.at(&file) + static_cast<size_t>(frame)];
  if (rect.width == 0) return {};
  // The canvas is centred on the sprite's place.
  const BillboardRect place{sprite.offset.x + image.x - std::floor(file.width() / 2.0),
                            sprite.offset.y + image.y - std::floor(file.height() / 2.0),
                            static_cast<double>(rect.width), static_cast<double>(rect.height)};
  const gl::UvRect uv =
      gl::pixelUvRect(rect.x, rect.y, rect.width, rect.height, atlas_.pixels.width(), atlas_.pixels.height());
  const glm::dvec3 anchor = sprite.anchor + glm::dvec3(0, shadow ? kShadowLift : 0, 0);
  // Shadows take no light, and they read row 0 because they are drawn with the black palette
  // alone.
  return billboardQuad(anchor, place, uv, shadow ? std::array<float, 4>{1, 1, 1, 1} : lightOf(sprite),
                       static_cast<float>(shadow ? 0 : sprite.paletteRow));
}

std::array<float, 4> MapSpriteLayer::lightOf(const Placed& sprite) const {
  const glm::dvec3 light = lighting_.compute(sprite.art->lighting, sprite.cell, sprite.z);
  return {static_cast<float>(light.r), static_cast<float>(light.g), static_cast<float>(light.b), 1};
}

int MapSpriteLayer::getObjectFrameCount(size_t sprite) const {
  const int slot = sprite < slotOfSource_.size() ? slotOfSource_[sprite] : -1;
  return slot < 0 ? -1 : sprites_[static_cast<size_t>(slot)].art->usableFrames();
}

void MapSpriteLayer::setObjectFrame(size_t sprite, int frame) {
  const int slot = sprite < slotOfSource_.size() ? slotOfSource_[sprite] : -1;
  if (slot < 0) return;
  Placed& placed = sprites_[static_cast<size_t>(slot)];
  // Unlike in the constructor, a bad frame leaves the current one in place.
  if (frame < 0 || frame >= placed.art->usableFrames() || frame == placed.frame) return;
  placed.frame = frame;
  rewrite(static_cast<size_t>(slot));
}

void MapSpriteLayer::rewrite(size_t slot) {
  const gl::SpriteQuad quad = quadOf(sprites_[slot], false), shadow = quadOf(sprites_[slot], true);
  // After the first draw the vectors are empty, so writing to them by slot would run out of
  // bounds.
  if (mesh_) {
    mesh_->set(slot, quad);
    shadowMesh_->set(slot, shadow);
  } else {
    quads_[slot] = quad;
    shadowQuads_[slot] = shadow;
  }
}

void MapSpriteLayer::updateLighting(const LightingChange& change) {
  for (size_t slot = 0; slot < sprites_.size(); ++slot) {
    const Placed& sprite = sprites_[slot];
    // Only the sprite's own cell counts, even under a larger foundation, because its light is
    // computed from that cell alone.
    const bool touched =
        change.everything || std::any_of(change.cells.begin(), change.cells.end(),
                                         [&](const MapPoint& c) { return c == sprite.cell; });
    if (!touched) continue;
    // Just the colour multiplier changes; the shadow quad is left alone, as it holds no light.
    setQuadMultiplier(mesh_ ? mesh_->edit(slot) : quads_[slot], lightOf(sprite));
  }
}

void MapSpriteLayer::draw(gl::Device& device, const gl::PaletteMaterial& material, const glm::mat4& transform,
                          gl::PaletteTextures& palettes, const RowRange& rows) {
  if (sprites_.empty()) return;
  if (!mesh_) {
    texture_.emplace(gl::Texture::fromBitmap(atlas_.pixels));
    mesh_.emplace(quads_.size(), gl::BufferUsage::Dynamic);
    shadowMesh_.emplace(shadowQuads_.size(), gl::BufferUsage::Dynamic);
    for (size_t i = 0; i < quads_.size(); ++i) {
      mesh_->set(i, quads_[i]);
      shadowMesh_->set(i, shadowQuads_[i]);
    }
    quads_ = {};
    shadowQuads_ = {};
  }
  device.apply({.blend = gl::BlendMode::Alpha, .depthTest = style_.state.depthTest});
  material.use({.indexTexture = &*texture_,
                .paletteTexture = &palettes.get(black_),
                .transform = transform,
                .opacity = 0.5f,
                .alphaTest = gl::kBatchedSpriteAlphaTest});
  // One range serves both batches because their slots match. All shadows in it are drawn before
  // the first picture, so no shadow darkens a picture of this layer.
  const auto [begin, end] = rows_.slotsFor(rows);
  shadowMesh_->draw(device, begin, end - begin);
  device.apply(style_.state);
  // Set again in full, since the shadow pass used the black palette and half opacity.
  material.use({.indexTexture = &*texture_,
                .paletteTexture = &palettes.get(palettes_),
                .transform = transform,
                .alphaTest = gl::kBatchedSpriteAlphaTest});
  mesh_->draw(device, begin, end - begin);
}

}  // namespace veldrun::render
