/*
 * Makes a windowless OpenGL 3.3 core context through EGL. create() tries the surfaceless platform
 * first and then the default display; both go through contextOn(), which either returns a complete
 * set of handles with the context current or explains the failure in a string. The handles own the
 * EGL objects and release them when dropped, so a half-finished attempt cleans up after itself.
 * The finished object takes over the handles of the attempt that succeeded.
 */
#include "platform/offscreen_gl_context.h"

#include <epoxy/egl.h>

#include <fmt/format.h>

#include <stdexcept>
#include <vector>

namespace veldrun::platform {

struct OffscreenGlContext::Handles {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLSurface surface = EGL_NO_SURFACE;
  EGLContext context = EGL_NO_CONTEXT;

  // Undoes whatever part of the setup was reached. The context is released from the thread first,
  // because EGL puts off destroying one that is still current.
  ~Handles() {
    if (display == EGL_NO_DISPLAY) return;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
    eglTerminate(display);
  }
};

namespace {

// Name and value pairs, closed by EGL_NONE as EGL requires.
constexpr EGLint kContextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                         3,
                                         EGL_CONTEXT_MINOR_VERSION,
                                         3,
                                         EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                         EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                         EGL_NONE};

// Must run right after the failing call, since eglGetError() reports on the latest EGL call and
// resets the code. A code of 0x3008 is printed as "(EGL error 0x3008)".
std::string eglFailure(const char* what) {
  return fmt::format("{} (EGL error 0x{:04x})", what, static_cast<unsigned>(eglGetError()));
}

// One way of getting a display: the handles on success, else why not.
using Attempt = std::unique_ptr<OffscreenGlContext::Handles>;

// Initialises `display` and makes a GL 3.3 core context on it; `withSurface`
// adds a 1 × 1 pbuffer for displays that cannot go without a surface.
Attempt contextOn(EGLDisplay display, bool withSurface, std::string& why) {
  auto handles = std::make_unique<OffscreenGlContext::Handles>();
  if (display == EGL_NO_DISPLAY) {
    why = eglFailure("no display");
    return nullptr;
  }
  if (!eglInitialize(display, nullptr, nullptr)) {
    why = eglFailure("eglInitialize failed");
    return nullptr;
  }
  // Stored only once initialised, so that the destructor does not terminate a display that never
  // started.
  handles->display = display;
  // EGL creates OpenGL ES contexts unless desktop OpenGL is bound, so this must come before the
  // context is made.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    why = eglFailure("no desktop OpenGL");
    return nullptr;
  }
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  // The call can succeed with no match, so the count is checked as well.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs < 1) {
    why = eglFailure("no OpenGL configuration");
    return nullptr;
  }
  handles->context = eglCreateContext(display, config, EGL_NO_CONTEXT, kContextAttributes);
  if (handles->context == EGL_NO_CONTEXT) {
    why = eglFailure("no OpenGL 3.3 core context");
    return nullptr;
  }
  if (withSurface) {
    const EGLint surfaceAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    handles->surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (handles->surface == EGL_NO_SURFACE) {
      why = eglFailure("no pbuffer");
      return nullptr;
    }
  }
  // Without a pbuffer the surface is still EGL_NO_SURFACE, which makes the context current with no
  // surface at all.
  if (!eglMakeCurrent(display, handles->surface, handles->surface, handles->context)) {
    why = eglFailure("eglMakeCurrent failed");
    return nullptr;
  }
  return handles;
}

Attempt surfaceless(std::string& why) {
  // Asking with EGL_NO_DISPLAY queries the client extensions, which can be read before any display
  // exists.
  if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
    why = "EGL_MESA_platform_surfaceless is not offered";
    return nullptr;
  }
  return contextOn(eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr),
                   false, why);
}

Attempt defaultDisplay(std::string& why) {
  return contextOn(eglGetDisplay(EGL_DEFAULT_DISPLAY), true, why);
}

}  // namespace

OffscreenGlContext::OffscreenGlContext(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

// Defined here because the unique_ptr needs the complete Handles type to delete it.
OffscreenGlContext::~OffscreenGlContext() = default;

std::unique_ptr<OffscreenGlContext> OffscreenGlContext::create() {
  if (!epoxy_has_egl())
    throw std::runtime_error("Could not make an offscreen OpenGL context: no EGL library");
  // Each attempt keeps its own reason, so the final error can name both.
  std::string surfacelessWhy, defaultWhy;
  Attempt handles = surfaceless(surfacelessWhy);
  if (!handles) handles = defaultDisplay(defaultWhy);
  if (!handles) {
    throw std::runtime_error(
        fmt::format("Could not make an offscreen OpenGL 3.3 context: surfaceless: {}; default display: {}",
                    surfacelessWhy, defaultWhy));
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<OffscreenGlContext>(new OffscreenGlContext(std::move(handles)));
}

void OffscreenGlContext::makeCurrent() {
  eglMakeCurrent(handles_->display, handles_->surface, handles_->surface, handles_->context);
}

}  // namespace veldrun::platform
