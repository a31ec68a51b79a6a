// The pointer the interface draws itself (the window system's is hidden
// over the window): the game's arrow, frame 0 of "mouse.shp" with
// "mousepal.pal", or, when the content has none, an arrow of our own.
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <optional>

#include "engine/data/formats/bitmap/bitmap.h"
#include "engine/data/formats/palette/palette.h"
#include "engine/data/vfs/virtual_file_system.h"
#include "engine/render/canvas/canvas.h"
#include "engine/render/gl/texture.h"

namespace veldrun::gui {

// The game's arrow as the art holds it: the frame's palette indices on the
// sprite's canvas, its palette, and the point that clicks.
struct CursorArt {
  Bitmap indices;  // Indexed
  Palette palette;
  glm::vec2 hotspot{0};
};

// The arrow of "mouse.shp" and "mousepal.pal", or nullopt (with the reason
// logged) when either is missing or unreadable.
std::optional<CursorArt> loadCursorArt(const VirtualFileSystem& vfs);

// Our own arrow: white with a dark outline, its tip at (0, 0).
Bitmap fallbackCursorPicture();

class Cursor {
 public:
  // Needs a current GL context. Without art, the fallback arrow.
  explicit Cursor(std::optional<CursorArt> art);
  bool fromArt() const { return art_ != nullptr; }
  void moveTo(glm::vec2 logical) { position_ = logical; }
  glm::vec2 position() const { return position_; }
  void setVisible(bool visible) { visible_ = visible; }
  void draw(render::Canvas& canvas) const;

 private:
  std::unique_ptr<render::gl::Texture> art_;  // Index8
  std::unique_ptr<render::gl::Texture> palette_;
  std::unique_ptr<render::gl::Texture> fallback_;  // Rgba8
  glm::vec2 hotspot_{0};
  glm::vec2 position_{-100, -100};
  bool visible_ = true;
};

}  // namespace veldrun::gui
