/*
 * Turns the pointer's picture into textures and draws them at the last position given. With art,
 * the constructor uploads two textures, palette indices and palette, which the canvas combines
 * while drawing; without it, one RGBA picture made from a table of text rows. So exactly one of
 * art_ and fallback_ is set once construction ends, and draw() relies on that when it picks
 * between them.
 */
#include "engine/gui/overlay/cursor.h"

#include <array>

#include "common/log.h"
#include "engine/data/formats/palette/palette_texture.h"
#include "engine/data/formats/shp/shp_file.h"

namespace veldrun::gui {

namespace {

constexpr std::string_view kComponent = "Cursor";

// The fallback arrow, one text row per pixel row: '#' outline, 'o' fill.
constexpr std::array<std::string_view, 19> kArrow = {
    "#",         "##",        "#o#",        "#oo#",        "#ooo#",     "#oooo#",   "#ooooo#",
    "#oooooo#",  "#ooooooo#", "#oooooooo#", "#ooooo#####", "#oo#oo#",   "#o# #oo#", "##  #oo#",
    "#    #oo#", "     #oo#", "      #oo#", "      #oo#",  "       ##",
};

}  // namespace

// The catch gives a standard exception from reading either file the same nullopt as a missing
// file, so damaged content costs the picture and nothing else.
std::optional<CursorArt> loadCursorArt(const VirtualFileSystem& vfs) {
  try {
    const std::optional<VirtualFileSystem::Found> shp = vfs.findFile("mouse.shp");
    const std::optional<VirtualFileSystem::Found> pal = vfs.findFile("mousepal.pal");
    if (!shp || !pal) {
      log::info(kComponent, "The content has no {}; the pointer is the built-in arrow.",
                !shp ? "mouse.shp" : "mousepal.pal");
      return std::nullopt;
    }
    const ShpFile sprite = ShpFile::fromVirtualFile(shp->file);
    if (sprite.numImages() == 0 || !sprite.getImage(0).hasData()) {
      log::warn(kComponent, "mouse.shp has no arrow frame; the pointer is the built-in arrow.");
      return std::nullopt;
    }
    const ShpImage& frame = sprite.getImage(0);
    // The bitmap has the size of the sprite's canvas and the frame is placed at its own offset in
    // it. The hotspot therefore counts from the canvas's corner: a frame at (3, 2) draws its first
    // pixel 3 right of and 2 below the pointer's position.
    CursorArt art{
        Bitmap(sprite.width(), sprite.height(), PixelFormat::Indexed), Palette::fromFile(pal->file), {0, 0}};
    art.indices.drawIndexed(frame.imageData, frame.width, frame.height, frame.x, frame.y);
    return art;
  } catch (const std::exception& e) {
    log::warn(kComponent, "The game's pointer could not be read ({}); the pointer is the built-in arrow.",
              e.what());
    return std::nullopt;
  }
}

Bitmap fallbackCursorPicture() {
  // 11 is the length of the longest row, "#ooooo#####"; a longer row in kArrow needs a wider
  // bitmap.
  Bitmap picture(11, static_cast<int>(kArrow.size()), PixelFormat::Rgba);
  for (int y = 0; y < picture.height(); ++y) {
    const std::string_view row = kArrow[static_cast<size_t>(y)];
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
      // Pixels skipped here, and those past the end of a short row, keep what a new Bitmap holds.
      if (row[static_cast<size_t>(x)] == ' ') continue;
      const uint8_t shade = row[static_cast<size_t>(x)] == 'o' ? 255 : 16;
      uint8_t* p = picture.pixel(x, y);
      p[0] = p[1] = p[2] = shade;
      p[3] = 255;
    }
  }
  return picture;
}

Cursor::Cursor(std::optional<CursorArt> art) {
  if (art) {
    art_ = std::make_unique<render::gl::Texture>(render::gl::Texture::fromBitmap(art->indices));
    const Palette* palettes[] = {&art->palette};
    palette_ = std::make_unique<render::gl::Texture>(
        render::gl::Texture::fromBitmap(paletteTextureBitmap(palettes)));
    hotspot_ = art->hotspot;
  } else {
    fallback_ =
        std::make_unique<render::gl::Texture>(render::gl::Texture::fromBitmap(fallbackCursorPicture()));
  }
}

void Cursor::draw(render::Canvas& canvas) const {
  if (!visible_) return;
  const render::gl::Texture& picture = art_ ? *art_ : *fallback_;
  const float w = static_cast<float>(picture.width()), h = static_cast<float>(picture.height());
  // Shifted so that the hotspot, not the corner, lies on the position. Until the first moveTo()
  // the position is (-100, -100), where the 11 × 19 fallback ends at x = -89, outside the screen.
  const render::Rect target{position_.x - hotspot_.x, position_.y - hotspot_.y, w, h};
  if (art_) {
    canvas.drawArt(*art_, *palette_, {0, 0, w, h}, target);
  } else {
    canvas.drawImage(*fallback_, target);
  }
}

}  // namespace veldrun::gui
