#include "engine/render/gl/pixel_projection.h"

#include <glm/gtc/matrix_transform.hpp>

namespace veldrun::render::gl {

glm::mat4 pixelProjection(int width, int height) {
  // glm::ortho's near and far are distances along −z; z = −1 maps to −1 here.
  return glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f, -1.0f);
}

}  // namespace veldrun::render::gl
