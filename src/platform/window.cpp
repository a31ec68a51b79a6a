#include "platform/window.h"

#include <SDL.h>

#include <stdexcept>

namespace veldrun::platform {

struct Window::Handles {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

namespace {

[[noreturn]] void failWithSdl(const std::string& what) {
  std::string message = what + ": " + SDL_GetError();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  throw std::runtime_error(message);
}

}  // namespace

Window::Window(const WindowSettings& settings)
    : label_(settings.label), handles_(std::make_unique<Handles>()) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("Could not start the video system: ") + SDL_GetError());
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  handles_->window =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                       settings.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!handles_->window) {
    failWithSdl("Could not open the window");
  }
  SDL_SetWindowMinimumSize(handles_->window, settings.minimumWidth, settings.minimumHeight);
  handles_->context = SDL_GL_CreateContext(handles_->window);
  if (!handles_->context) {
    SDL_DestroyWindow(handles_->window);
    failWithSdl("Could not create an OpenGL 3.3 core context");
  }
  SDL_GL_SetSwapInterval(1);
}

Window::~Window() {
  SDL_GL_DeleteContext(handles_->context);
  SDL_DestroyWindow(handles_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Window::title() const {
  return SDL_GetWindowTitle(handles_->window);
}

WindowSize Window::size() const {
  WindowSize size;
  SDL_GetWindowSize(handles_->window, &size.width, &size.height);
  return size;
}

WindowSize Window::minimumSize() const {
  WindowSize size;
  SDL_GetWindowMinimumSize(handles_->window, &size.width, &size.height);
  return size;
}

WindowSize Window::drawableSize() const {
  WindowSize size;
  SDL_GL_GetDrawableSize(handles_->window, &size.width, &size.height);
  return size;
}

GlContextInfo Window::context() const {
  return currentGlContextInfo();
}

bool Window::pumpEvents() {
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) open = false;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
  }
  return open;
}

void Window::present() {
  SDL_GL_SwapWindow(handles_->window);
}

}  // namespace veldrun::platform
