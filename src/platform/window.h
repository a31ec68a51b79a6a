// The program's one window and its OpenGL 3.3 core context (SDL2, with GL
// entry points through libepoxy). No SDL type appears here, so users of the
// window need no SDL headers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gl_context_info.h"
#include "platform/input_event.h"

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

  // The pending events, oldest first.
  std::vector<InputEvent> pollEvents();
  // Drops the pending events; false when one of them asked to close the window.
  bool pumpEvents();
  // Queues `event` as the window system would deliver it, so that scripted
  // input takes the path of real input (a Text event longer than the window
  // system's limit goes as several).
  void post(const InputEvent& event);
  bool minimized() const;
  // The program draws its own cursor over the window while this is off.
  void showSystemCursor(bool shown);
  void present();

 private:
  std::string label_;
  struct Handles;
  std::unique_ptr<Handles> handles_;
};

}  // namespace veldrun::platform
