// What the current OpenGL context is: its version, profile and renderer.
#pragma once

#include <string>

namespace veldrun::platform {

struct GlContextInfo {
  int major = 0;
  int minor = 0;
  bool core = false;
  std::string renderer;
};

// Asks the context current on this thread.
GlContextInfo currentGlContextInfo();

}  // namespace veldrun::platform
