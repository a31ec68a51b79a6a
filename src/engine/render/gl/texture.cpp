/*
 * Creates GL textures with a single level and copies bitmaps into them. fromBitmap picks the
 * format, allocates through the constructor and then fills the storage with update, so the same
 * checks guard first and later uploads. Construction and update both bind on whichever texture
 * unit is active and leave the texture bound there.
 */
#include "engine/render/gl/texture.h"

#include <epoxy/gl.h>

#include <fmt/format.h>

#include <vector>

#include "engine/render/gl/render_error.h"

namespace veldrun::render::gl {

namespace {

GLint maxTextureSide() {
  GLint side = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
  return side;
}

GLuint makeTexture(int width, int height, TextureFormat format, TextureFilter filter) {
  // Checked before any GL name exists, so a rejected size leaves nothing to delete.
  if (width <= 0 || height <= 0 || width > maxTextureSide() || height > maxTextureSide())
    throw RenderError(fmt::format("A {} x {} texture is beyond what GL takes", width, height));
  GLuint name = 0;
  glGenTextures(1, &name);
  if (name == 0) throw RenderError("Could not make a GL texture");
  glBindTexture(GL_TEXTURE_2D, name);
  const GLint glFilter = filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // There are no smaller levels, so capping the range at level 0 makes the texture complete with
  // just this one image.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // Rows are packed without padding. With GL's default alignment of 4, a 3-pixel-wide index
  // picture would be read as 4 bytes per row and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // GL_R8 is a normalized format: a shader sampling it gets index / 255, so index 51 arrives as
  // 0.2.
  if (format == TextureFormat::Index8) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  }
  return name;
}

// RGB pictures go up as RGBA with full alpha.
Bitmap withAlpha(const Bitmap& rgb) {
  Bitmap rgba(rgb.width(), rgb.height(), PixelFormat::Rgba);
  const auto from = rgb.data();
  auto to = rgba.data();
  // Source pixels are 3 bytes apart and target pixels 4, so pixel 2 is copied from bytes 6..8 to
  // bytes 8..10, with its alpha in byte 11.
  for (size_t i = 0, pixels = static_cast<size_t>(rgb.width()) * rgb.height(); i < pixels; ++i) {
    to[i * 4] = from[i * 3];
    to[i * 4 + 1] = from[i * 3 + 1];
    to[i * 4 + 2] = from[i * 3 + 2];
    to[i * 4 + 3] = 255;
  }
  return rgba;
}

}  // namespace

Texture::Texture(int width, int height, TextureFormat format, TextureFilter filter)
    : width_(width), height_(height), format_(format), texture_(makeTexture(width, height, format, filter)) {}

Texture Texture::fromBitmap(const Bitmap& bitmap, TextureFilter filter) {
  const TextureFormat format =
      bitmap.format() == PixelFormat::Indexed ? TextureFormat::Index8 : TextureFormat::Rgba8;
  Texture texture(bitmap.width(), bitmap.height(), format, filter);
  // RGB is widened first because update rejects three-byte pixels.
  texture.update(0, 0, bitmap.format() == PixelFormat::Rgb ? withAlpha(bitmap) : bitmap);
  return texture;
}

void Texture::update(int x, int y, const Bitmap& bitmap) {
  const bool indexed = bitmap.format() == PixelFormat::Indexed;
  // Two mismatches are caught here: indices against colours, and RGB, which matches neither
  // texture format.
  if (indexed != (format_ == TextureFormat::Index8) || bitmap.format() == PixelFormat::Rgb)
    throw RenderError("The picture's pixel format does not match the texture");
  // Negative positions are ruled out first, and the picture's size is then compared with the room
  // left, so no sum of position and size can overflow.
  if (x < 0 || y < 0 || bitmap.width() > width_ - x || bitmap.height() > height_ - y)
    throw RenderError(fmt::format("A {} x {} picture at ({}, {}) does not fit a {} x {} texture",
                                  bitmap.width(), bitmap.height(), x, y, width_, height_));
  if (bitmap.width() == 0 || bitmap.height() == 0) return;
  glBindTexture(GL_TEXTURE_2D, texture_.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bitmap.width(), bitmap.height(), indexed ? GL_RED : GL_RGBA,
                  GL_UNSIGNED_BYTE, bitmap.data().data());
}

// The unit stays active afterwards, so a following update binds its texture on this unit and
// replaces the one bound here.
void Texture::bind(int unit) const {
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, texture_.get());
}

}  // namespace veldrun::render::gl
