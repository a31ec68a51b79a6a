/*
 * Compiles and links a vertex and a fragment shader into a program, then sets its uniforms by
 * name. A failed compile or link throws RenderError with the driver's log. The set overloads make
 * the program current first, because glUniform calls write to the current program; setting a
 * uniform therefore also changes which program later draws use.
 */
#include "engine/render/gl/shader_program.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl/render_error.h"

namespace veldrun::render::gl {

namespace {

std::string infoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // The reported length includes the terminating null and is 0 when there is no log, so at least
  // one byte is kept. Returning through c_str drops the terminator.
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  if (program) {
    glGetProgramInfoLog(object, length, nullptr, log.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, log.data());
  }
  return log.c_str();
}

// Owns a shader object just long enough to link it. Copying is disabled because two owners would
// delete the same name.
class CompiledShader {
 public:
  CompiledShader(GLenum stage, std::string_view source, const std::string& programName)
      : shader_(glCreateShader(stage)) {
    const GLchar* text = source.data();
    // The length is passed explicitly because a string_view need not end in a null.
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader_, 1, &text, &length);
    glCompileShader(shader_);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader_, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
      // The log has to be read before the shader is deleted. The deletion is done here because a
      // destructor does not run for an object whose constructor throws.
      const std::string log = infoLog(shader_, false);
      glDeleteShader(shader_);
      throw RenderError("The " + std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                        " shader of " + programName + " does not compile: " + log);
    }
  }
  ~CompiledShader() { glDeleteShader(shader_); }
  CompiledShader(const CompiledShader&) = delete;
  CompiledShader& operator=(const CompiledShader&) = delete;
  GLuint get() const { return shader_; }

 private:
  GLuint shader_;
};

}  // namespace

ShaderProgram::ShaderProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource)
    : name_(std::move(name)) {
  const CompiledShader vertex(GL_VERTEX_SHADER, vertexSource, name_);
  const CompiledShader fragment(GL_FRAGMENT_SHADER, fragmentSource, name_);
  // The handle takes the program at once, so a throw from the link check below still deletes it.
  program_ = GlHandle<deleteProgram>(glCreateProgram());
  glAttachShader(program_.get(), vertex.get());
  glAttachShader(program_.get(), fragment.get());
  glLinkProgram(program_.get());
  // An attached shader is only marked for deletion, so detaching lets both be freed when this
  // constructor ends. The linked program no longer needs them.
  glDetachShader(program_.get(), vertex.get());
  glDetachShader(program_.get(), fragment.get());
  GLint ok = GL_FALSE;
  glGetProgramiv(program_.get(), GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE)
    throw RenderError("The shaders of " + name_ + " do not link: " + infoLog(program_.get(), true));
}

void ShaderProgram::use() const {
  glUseProgram(program_.get());
}

int ShaderProgram::location(std::string_view uniform) const {
  auto found = locations_.find(std::string(uniform));
  if (found != locations_.end()) return found->second;
  const std::string key(uniform);
  // A name that is not an active uniform gives -1, which is cached like the rest. glUniform calls
  // ignore location -1, so a misspelt name has no effect and raises no error.
  const int at = glGetUniformLocation(program_.get(), key.c_str());
  locations_.emplace(key, at);
  return at;
}

void ShaderProgram::set(std::string_view uniform, int value) const {
  use();
  glUniform1i(location(uniform), value);
}
void ShaderProgram::set(std::string_view uniform, float value) const {
  use();
  glUniform1f(location(uniform), value);
}
void ShaderProgram::set(std::string_view uniform, const glm::vec2& value) const {
  use();
  glUniform2fv(location(uniform), 1, glm::value_ptr(value));
}
void ShaderProgram::set(std::string_view uniform, const glm::vec3& value) const {
  use();
  glUniform3fv(location(uniform), 1, glm::value_ptr(value));
}
void ShaderProgram::set(std::string_view uniform, const glm::vec4& value) const {
  use();
  glUniform4fv(location(uniform), 1, glm::value_ptr(value));
}
void ShaderProgram::set(std::string_view uniform, const glm::mat4& value) const {
  use();
  // GL_FALSE means no transpose: glm stores matrices by column, as GL expects.
  glUniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace veldrun::render::gl
