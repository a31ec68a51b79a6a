// The program's one window and its OpenGL 3.3 core context (SDL2, with GL
// entry points through libepoxy). No SDL type appears here, so users of the
// window need no SDL headers.
#pragma once

#include <memory>
#include <string>

#include "platform/gl_context_info.h"

namespace veldrun::platform {

struct WindowSettings {
  std::string label = "main";
  std::string title = "Veldrun";
  int width = 1280;  // inner size, logical pixels
  int height = 720;
  int minimumWidth = 960;
  int minimumHeight = 540;
};

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

class Window {
 public:
  // Starts SDL's video and opens the window with its context current.
  // Throws std::runtime_error with SDL's message when either fails.
  explicit Window(const WindowSettings& settings = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const std::string& label() const { return label_; }
  // As the window system holds them.
  std::string title() const;
  WindowSize size() const;
  WindowSize minimumSize() const;
  WindowSize drawableSize() const;
  GlContextInfo context() const;

  // Handles the pending events; false once the user asked to close the window.
  bool pumpEvents();
  void present();

 private:
  std::string label_;
  struct Handles;
  std::unique_ptr<Handles> handles_;
};

}  // namespace veldrun::platform
