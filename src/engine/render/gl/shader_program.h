// A linked GLSL 3.30 program and its uniforms by name.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/gl/gl_handle.h"

namespace veldrun::render::gl {

class ShaderProgram {
 public:
  // Compiles and links; throws RenderError with the compiler's log, naming
  // the program (`name`) and the stage that failed.
  ShaderProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource);

  const std::string& name() const { return name_; }
  uint32_t id() const { return program_.get(); }
  void use() const;

  // Each makes the program current and sets the uniform; a name the
  // program does not use (declared but optimised away) is ignored.
  void set(std::string_view uniform, int value) const;
  void set(std::string_view uniform, float value) const;
  void set(std::string_view uniform, const glm::vec2& value) const;
  void set(std::string_view uniform, const glm::vec3& value) const;
  void set(std::string_view uniform, const glm::vec4& value) const;
  void set(std::string_view uniform, const glm::mat4& value) const;

 private:
  int location(std::string_view uniform) const;

  std::string name_;
  GlHandle<deleteProgram> program_;
  mutable std::unordered_map<std::string, int> locations_;
};

}  // namespace veldrun::render::gl
