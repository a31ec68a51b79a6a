// The transform of 2D drawing: pixels with (0, 0) at the top-left corner of
// a width × height view, y downwards; z from −1 (near) to 1 (far).
#pragma once

#include <glm/glm.hpp>

namespace veldrun::render::gl {

glm::mat4 pixelProjection(int width, int height);

}  // namespace veldrun::render::gl
