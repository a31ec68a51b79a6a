// Where drawing goes: an offscreen framebuffer (an RGBA colour texture and a
// depth buffer) that can be read back into a bitmap, or the window's own.
#pragma once

#include "engine/data/formats/bitmap/bitmap.h"
#include "engine/render/gl/gl_handle.h"
#include "engine/render/gl/texture.h"

namespace veldrun::render::gl {

class RenderTarget {
 public:
  // Throws RenderError when GL cannot make a complete framebuffer of this size.
  RenderTarget(int width, int height);

  int width() const { return color_.width(); }
  int height() const { return color_.height(); }
  const Texture& colorTexture() const { return color_; }

  // Binds it and sets the viewport to all of it.
  void bind() const;
  // The colour buffer as an RGBA bitmap, top row first.
  Bitmap readPixels() const;

  // The window's framebuffer, with the viewport set to its size.
  static void bindWindow(int width, int height);
  // What was drawn into the window's back buffer this frame (before it is
  // presented), top row first.
  static Bitmap readWindowPixels(int width, int height);

 private:
  Texture color_;
  GlHandle<deleteRenderbuffer> depth_;
  GlHandle<deleteFramebuffer> framebuffer_;
};

}  // namespace veldrun::render::gl
