// An OpenGL 3.3 core context without a window, for drawing offscreen
// (screenshots, rendering tests, benchmarks): EGL on Mesa's surfaceless
// platform, which needs no display at all, else EGL's default display with a
// tiny pbuffer. Drawing goes into framebuffer objects of the renderer.
#pragma once

#include <memory>
#include <string>

#include "platform/gl_context_info.h"

namespace veldrun::platform {

class OffscreenGlContext {
 public:
  // Makes the context and makes it current on this thread. Throws
  // std::runtime_error naming what every way of making one answered.
  static std::unique_ptr<OffscreenGlContext> create();
  ~OffscreenGlContext();
  OffscreenGlContext(const OffscreenGlContext&) = delete;
  OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

  // Makes it current on the calling thread again.
  void makeCurrent();
  GlContextInfo info() const { return currentGlContextInfo(); }

  struct Handles;

 private:
  explicit OffscreenGlContext(std::unique_ptr<Handles> handles);
  std::unique_ptr<Handles> handles_;
};

}  // namespace veldrun::platform
