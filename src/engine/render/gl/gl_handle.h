// A GL object name owned by one C++ object: moved, never copied, deleted once.
#pragma once

#include <cstdint>
#include <utility>

namespace veldrun::render::gl {

template <void (*Delete)(uint32_t)>
class GlHandle {
 public:
  GlHandle() = default;
  explicit GlHandle(uint32_t name) : name_(name) {}
  ~GlHandle() { reset(); }
  GlHandle(GlHandle&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
  GlHandle& operator=(GlHandle&& other) noexcept {
    if (this != &other) {
      reset();
      name_ = std::exchange(other.name_, 0);
    }
    return *this;
  }
  GlHandle(const GlHandle&) = delete;
  GlHandle& operator=(const GlHandle&) = delete;

  uint32_t get() const { return name_; }
  explicit operator bool() const { return name_ != 0; }
  void reset() {
    if (name_ != 0) Delete(std::exchange(name_, 0));
  }

 private:
  uint32_t name_ = 0;
};

// The deleters, defined where GL is included.
void deleteBuffer(uint32_t name);
void deleteVertexArray(uint32_t name);
void deleteTexture(uint32_t name);
void deleteFramebuffer(uint32_t name);
void deleteRenderbuffer(uint32_t name);
void deleteProgram(uint32_t name);

}  // namespace veldrun::render::gl
