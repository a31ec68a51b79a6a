/*
 * Reads version, profile and renderer from the current OpenGL context, so one must be current
 * first.
 */
#include "platform/gl_context_info.h"

#include <epoxy/gl.h>

namespace veldrun::platform {

GlContextInfo currentGlContextInfo() {
  GlContextInfo info;
  glGetIntegerv(GL_MAJOR_VERSION, &info.major);
  glGetIntegerv(GL_MINOR_VERSION, &info.minor);
  GLint mask = 0;
  glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
  info.core = (mask & GL_CONTEXT_CORE_PROFILE_BIT) != 0;
  // glGetString can return null, from which a std::string must not be built.
  if (const GLubyte* renderer = glGetString(GL_RENDERER))
    info.renderer = reinterpret_cast<const char*>(renderer);
  return info;
}

}  // namespace veldrun::platform
