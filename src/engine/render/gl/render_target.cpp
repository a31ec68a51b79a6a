/*
 * Builds an offscreen framebuffer, switches drawing between it and the window, and reads either
 * back into a bitmap. Framebuffer binding is global GL state: building a target leaves the
 * window's framebuffer bound, and a read leaves the one it read from bound. Reads do not touch the
 * viewport, so bind or bindWindow should be called before drawing resumes.
 */
#include "engine/render/gl/render_target.h"

#include <epoxy/gl.h>

#include <cstring>
#include <vector>

#include "engine/render/gl/render_error.h"

namespace veldrun::render::gl {

namespace {

GLuint makeRenderbuffer(int width, int height) {
  GLuint name = 0;
  glGenRenderbuffers(1, &name);
  glBindRenderbuffer(GL_RENDERBUFFER, name);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  return name;
}

GLuint makeFramebuffer(const Texture& color, GLuint depth) {
  GLuint name = 0;
  glGenFramebuffers(1, &name);
  glBindFramebuffer(GL_FRAMEBUFFER, name);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.id(), 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  // The status describes the bound framebuffer, so it is taken before unbinding. On failure the
  // name is deleted by hand, since no handle owns it yet.
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    glDeleteFramebuffers(1, &name);
    throw RenderError("The offscreen framebuffer is not complete");
  }
  return name;
}

}  // namespace

// Members are built in declaration order, which the framebuffer relies on because it attaches the
// other two. If it throws, the texture and renderbuffer already made are released by their own
// destructors.
RenderTarget::RenderTarget(int width, int height)
    : color_(width, height, TextureFormat::Rgba8),
      depth_(makeRenderbuffer(width, height)),
      framebuffer_(makeFramebuffer(color_, depth_.get())) {}

void RenderTarget::bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  glViewport(0, 0, width(), height());
}

namespace {

// The bound framebuffer's colour, top row first (GL reads the bottom row first).
Bitmap readBoundPixels(int width, int height) {
  Bitmap bitmap(width, height, PixelFormat::Rgba);
  // Rows arrive without padding, matching the width * 4 stride below; an alignment of 8 would pad
  // rows of odd width.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.data().data());
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> swap(row);
  auto data = bitmap.data();
  // Swaps rows from the outside in. With height 5, rows 0 and 4 and then 1 and 3 change places,
  // and row 2 stays.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = data.data() + static_cast<size_t>(top) * row;
    uint8_t* b = data.data() + static_cast<size_t>(bottom) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  return bitmap;
}

}  // namespace

Bitmap RenderTarget::readPixels() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  return readBoundPixels(width(), height());
}

Bitmap RenderTarget::readWindowPixels(int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL_BACK names a buffer of the window's framebuffer and is an error for an offscreen one, so
  // the bind above has to come first.
  glReadBuffer(GL_BACK);
  return readBoundPixels(width, height);
}

void RenderTarget::bindWindow(int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
}

}  // namespace veldrun::render::gl
