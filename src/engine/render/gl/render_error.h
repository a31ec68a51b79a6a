// The error the renderer raises: a GL object that cannot be made, a shader
// that does not compile, a context that is too old.
#pragma once

#include "common/error.h"

namespace veldrun::render {

VELDRUN_DEFINE_ERROR(RenderError, Error, "Rendering failed");

}  // namespace veldrun::render
