/*
 * Owns the SDL window with its OpenGL context and translates input in both directions. pollEvents
 * drains SDL's queue into InputEvents, scaling mouse positions to drawable pixels, while post does
 * the reverse and puts an event on that same queue, so it comes back at a later poll. pumpEvents
 * is built on pollEvents, so an event taken by one is gone for the other. The constructor brings
 * up video, window and context in that order, and the destructor takes them down in reverse.
 */
#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace veldrun::platform {

// Holds plain pointers, so dropping a Handles frees nothing in SDL: the constructor's failure
// paths and ~Window release them by hand. The type is complete only in this file, which is why
// ~Window, where unique_ptr deletes it, is defined here too.
struct Window::Handles {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

namespace {

// Copies SDL's error text before the shutdown, which could replace it. The SDL_QuitSubSystem call
// balances the constructor's SDL_InitSubSystem, because ~Window does not run when the constructor
// throws.
[[noreturn]] void failWithSdl(const std::string& what) {
  std::string message = what + ": " + SDL_GetError();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  throw std::runtime_error(message);
}

// Each of these masks covers the left and the right key, so either side sets the flag.
KeyModifiers modifiersOf(Uint16 mod) {
  return {.shift = (mod & KMOD_SHIFT) != 0, .ctrl = (mod & KMOD_CTRL) != 0, .alt = (mod & KMOD_ALT) != 0};
}

// Picks the left-hand key for each flag; modifiersOf reads that back as the same flags.
Uint16 sdlModifiersOf(const KeyModifiers& modifiers) {
  return static_cast<Uint16>((modifiers.shift ? KMOD_LSHIFT : 0) | (modifiers.ctrl ? KMOD_LCTRL : 0) |
                             (modifiers.alt ? KMOD_LALT : 0));
}

// Other buttons, such as the side buttons of a mouse, give nullopt, and pollEvents then drops the
// event.
std::optional<MouseButton> buttonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return MouseButton::Left;
    case SDL_BUTTON_MIDDLE:
      return MouseButton::Middle;
    case SDL_BUTTON_RIGHT:
      return MouseButton::Right;
    default:
      return std::nullopt;
  }
}

Uint8 sdlButtonOf(MouseButton button) {
  switch (button) {
    case MouseButton::Left:
      return SDL_BUTTON_LEFT;
    case MouseButton::Middle:
      return SDL_BUTTON_MIDDLE;
    case MouseButton::Right:
      return SDL_BUTTON_RIGHT;
  }
  return SDL_BUTTON_LEFT;
}

}  // namespace

Window::Window(const WindowSettings& settings)
    : label_(settings.label), handles_(std::make_unique<Handles>()) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("Could not start the video system: ") + SDL_GetError());
  }
  // The attributes must be set before SDL_CreateWindow, since SDL uses them to choose the window's
  // pixel format as well as the context.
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
  // Asks for vertical sync, which lets present() wait for the display. It applies to the current
  // context, so it has to follow SDL_GL_CreateContext.
  SDL_GL_SetSwapInterval(1);
}

// The context goes before the window it was made for, and both go before the video system.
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

// Can be larger than size() on a high-DPI screen, because the window is created with
// SDL_WINDOW_ALLOW_HIGHDPI. Viewport and scissor values need this size.
WindowSize Window::drawableSize() const {
  WindowSize size;
  SDL_GL_GetDrawableSize(handles_->window, &size.width, &size.height);
  return size;
}

GlContextInfo Window::context() const {
  return currentGlContextInfo();
}

std::vector<InputEvent> Window::pollEvents() {
  const WindowSize window = size();
  const WindowSize drawable = drawableSize();
  // Mouse positions come in window units; drawing is in drawable pixels.
  auto toDrawable = [&](int x, int y, InputEvent& event) {
    // Multiplies before dividing so that the integer ratio is not cut off early: with a window
    // 1280 wide and a drawable 1920 wide, x = 100 gives 192000 / 1280 = 150. A side of zero leaves
    // the value unscaled instead of dividing by zero.
    event.x = window.width > 0 ? x * drawable.width / window.width : x;
    event.y = window.height > 0 ? y * drawable.height / window.height : y;
  };
  std::vector<InputEvent> events;
  SDL_Event sdl;
  while (SDL_PollEvent(&sdl)) {
    InputEvent event;
    switch (sdl.type) {
      case SDL_QUIT:
        event.kind = InputEventKind::Quit;
        break;
      case SDL_WINDOWEVENT:
        // SDL by default also sends SDL_QUIT when the last window closes, so one click on the
        // close button can yield two Quit events.
        if (sdl.window.event == SDL_WINDOWEVENT_CLOSE) {
          event.kind = InputEventKind::Quit;
        } else if (sdl.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          event.kind = InputEventKind::Resized;
          event.x = drawable.width;
          event.y = drawable.height;
        } else if (sdl.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          event.kind = InputEventKind::Minimized;
        } else if (sdl.window.event == SDL_WINDOWEVENT_RESTORED) {
          event.kind = InputEventKind::Restored;
        } else {
          // This continues the while loop, so nothing is pushed; a break would leave only the
          // switch and queue an event whose kind was not set.
          continue;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        event.kind = sdl.type == SDL_KEYDOWN ? InputEventKind::KeyDown : InputEventKind::KeyUp;
        // The key travels as SDL's name for it, which post() turns back into a key code. A held
        // key sends repeated SDL_KEYDOWN events, and each passes as another KeyDown.
        event.key = SDL_GetKeyName(sdl.key.keysym.sym);
        event.modifiers = modifiersOf(sdl.key.keysym.mod);
        break;
      case SDL_TEXTINPUT:
        event.kind = InputEventKind::Text;
        event.text = sdl.text.text;
        break;
      case SDL_MOUSEMOTION:
        event.kind = InputEventKind::MouseMove;
        toDrawable(sdl.motion.x, sdl.motion.y, event);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const std::optional<MouseButton> button = buttonOf(sdl.button.button);
        if (!button) continue;
        event.kind = sdl.type == SDL_MOUSEBUTTONDOWN ? InputEventKind::MouseDown : InputEventKind::MouseUp;
        event.button = *button;
        toDrawable(sdl.button.x, sdl.button.y, event);
        break;
      }
      case SDL_MOUSEWHEEL:
        event.kind = InputEventKind::Wheel;
        // For the wheel, x and y are scroll amounts and not a position, so they are not scaled.
        event.x = sdl.wheel.x;
        event.y = sdl.wheel.y;
        break;
      default:
        continue;
    }
    events.push_back(std::move(event));
  }
  return events;
}

bool Window::pumpEvents() {
  for (const InputEvent& event : pollEvents()) {
    // pollEvents has already emptied the queue, so events that came after the Quit are dropped as
    // well.
    if (event.kind == InputEventKind::Quit) return false;
  }
  return true;
}

void Window::post(const InputEvent& event) {
  const WindowSize window = size();
  const WindowSize drawable = drawableSize();
  auto toWindow = [&](int value, int windowSide, int drawableSide) {
    // The inverse of the scaling in pollEvents. Both divisions truncate, so a round trip may lose
    // a pixel: with a window of 1280 and a drawable of 1920, 100 becomes 66 here and comes back as
    // 99.
    return drawableSide > 0 ? value * windowSide / drawableSide : value;
  };
  const Uint32 windowId = SDL_GetWindowID(handles_->window);
  SDL_Event sdl{};
  switch (event.kind) {
    case InputEventKind::Quit:
      sdl.type = SDL_QUIT;
      break;
    case InputEventKind::KeyDown:
    case InputEventKind::KeyUp: {
      sdl.type = event.kind == InputEventKind::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
      sdl.key.windowID = windowId;
      sdl.key.state = event.kind == InputEventKind::KeyDown ? SDL_PRESSED : SDL_RELEASED;
      // A name SDL does not know gives SDLK_UNKNOWN, and the event is still queued.
      sdl.key.keysym.sym = SDL_GetKeyFromName(event.key.c_str());
      sdl.key.keysym.scancode = SDL_GetScancodeFromKey(sdl.key.keysym.sym);
      sdl.key.keysym.mod = sdlModifiersOf(event.modifiers);
      break;
    }
    case InputEventKind::Text: {
      // SDL carries at most 31 bytes per event; split between characters.
      for (size_t start = 0; start < event.text.size();) {
        // One byte of the buffer stays free for the closing zero. The loop below steps back while
        // text[end] is a UTF-8 continuation byte: for 30 ASCII letters and a two-byte character,
        // end starts at 31, inside that character, and moves to 30, so the next event carries it
        // whole. Stopping at start + 1 guarantees progress even on malformed text.
        size_t end = std::min(event.text.size(), start + SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
        while (end > start + 1 && end < event.text.size() && (event.text[end] & 0xC0) == 0x80) --end;
        // Zeroing the event is what terminates the text, since memcpy copies only the characters.
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        text.text.windowID = windowId;
        std::memcpy(text.text.text, event.text.data() + start, end - start);
        SDL_PushEvent(&text);
        start = end;
      }
      return;
    }
    case InputEventKind::MouseMove:
      sdl.type = SDL_MOUSEMOTION;
      sdl.motion.windowID = windowId;
      sdl.motion.x = toWindow(event.x, window.width, drawable.width);
      sdl.motion.y = toWindow(event.y, window.height, drawable.height);
      break;
    case InputEventKind::MouseDown:
    case InputEventKind::MouseUp:
      sdl.type = event.kind == InputEventKind::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      sdl.button.windowID = windowId;
      sdl.button.button = sdlButtonOf(event.button);
      sdl.button.state = event.kind == InputEventKind::MouseDown ? SDL_PRESSED : SDL_RELEASED;
      sdl.button.clicks = 1;
      sdl.button.x = toWindow(event.x, window.width, drawable.width);
      sdl.button.y = toWindow(event.y, window.height, drawable.height);
      break;
    case InputEventKind::Wheel:
      sdl.type = SDL_MOUSEWHEEL;
      sdl.wheel.windowID = windowId;
      sdl.wheel.x = event.x;
      sdl.wheel.y = event.y;
      break;
    case InputEventKind::Resized:
    case InputEventKind::Minimized:
    case InputEventKind::Restored:
      // The window system's own business: a script resizes with --window.
      return;
  }
  // SDL copies the event into its queue, so the local may go out of scope. Text has returned
  // earlier because it pushes its own events.
  SDL_PushEvent(&sdl);
}

bool Window::minimized() const {
  return (SDL_GetWindowFlags(handles_->window) & SDL_WINDOW_MINIMIZED) != 0;
}

void Window::showSystemCursor(bool shown) {
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void Window::present() {
  SDL_GL_SwapWindow(handles_->window);
}

}  // namespace veldrun::platform
