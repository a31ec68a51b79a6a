// The window's frames: each frame plays the script steps due, reads the
// window's events into the interface, updates and draws it letterboxed in
// the window, writes the pictures and interface dumps asked for that frame,
// and presents. Frames are counted from 1 (the splash) across the whole run;
// the splash's refreshes while start-up works are not frames, so the first
// screen is frame 2 whenever start-up asks nothing.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "engine/app/window/input_script.h"
#include "engine/app/window/window_options.h"
#include "engine/gui/ui_root.h"
#include "engine/render/canvas/canvas.h"
#include "platform/window.h"

namespace veldrun::app {

class WindowFrames {
 public:
  // Needs the window's context current. Throws RenderError when the context
  // cannot draw or no interface font can be opened.
  WindowFrames(platform::Window& window, const WindowOptions& options, std::vector<ScriptStep> script);
  ~WindowFrames();

  // The logical layout for the window now, for the configured size.
  gui::Viewport computeViewport() const;
  void setConfiguredViewport(gui::Size size, bool configLoaded);

  render::gl::Device& device() { return *device_; }
  // What frames draw and send input to.
  void show(gui::UiRoot* ui);

  // One frame; false once the window is to close (closed, a script's quit,
  // or the last frame of --quit-after-frames).
  bool frame();
  int frameNumber() const { return frame_; }
  // Draws and presents the interface again without counting a frame: input
  // waits, only closing the window is heard. False once the window is to close.
  bool refresh();
  // Runs after every counted frame is presented (the sound's frame).
  void setFrameListener(std::function<void()> listener) { frameListener_ = std::move(listener); }
  // Ctrl+R asks for the start-up to run again (what a change of content does).
  bool takeRestartRequest();

 private:
  void playScriptSteps();
  void dispatch(const platform::InputEvent& event);
  // Closing, minimising and resizing; true when the event was one of them.
  bool dispatchWindowEvent(const platform::InputEvent& event);
  void draw();
  void writeChecks();

  platform::Window& window_;
  const WindowOptions& options_;
  std::vector<ScriptStep> script_;
  size_t nextStep_ = 0;
  std::unique_ptr<render::gl::Device> device_;
  std::unique_ptr<render::Fonts> fonts_;
  std::unique_ptr<render::Canvas> canvas_;
  gui::Size configured_{0, 0};
  bool configLoaded_ = false;
  gui::UiRoot* ui_ = nullptr;
  glm::vec2 pointer_{-1, -1};  // the last pointer position, in window pixels
  int frame_ = 0;
  bool open_ = true;
  bool minimized_ = false;
  bool restartRequested_ = false;
  std::chrono::steady_clock::time_point last_;
  std::function<void()> frameListener_;
};

}  // namespace veldrun::app
