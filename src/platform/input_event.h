// What the window tells the program, in our own terms so that no SDL type
// leaves the platform library. Positions are in drawable pixels (the
// framebuffer's), whatever the window system's own scale.
#pragma once

#include <string>

namespace veldrun::platform {

enum class InputEventKind {
  Quit,  // the user asked to close the window
  KeyDown,
  KeyUp,
  Text,  // typed text, UTF-8
  MouseMove,
  MouseDown,
  MouseUp,
  Wheel,    // x, y: the wheel's steps (y > 0 away from the user)
  Resized,  // x, y: the new drawable size
  Minimized,
  Restored,
};

enum class MouseButton { Left, Middle, Right };

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool operator==(const KeyModifiers&) const = default;
};

struct InputEvent {
  InputEventKind kind = InputEventKind::Quit;
  int x = 0;
  int y = 0;
  MouseButton button = MouseButton::Left;
  std::string key;   // the key's name as the keyboard shows it: "Escape", "Return", "A", "F5"
  std::string text;  // for Text
  KeyModifiers modifiers;
  bool operator==(const InputEvent&) const = default;

  static InputEvent pointer(InputEventKind kind, int x, int y, MouseButton button = MouseButton::Left) {
    InputEvent event;
    event.kind = kind, event.x = x, event.y = y, event.button = button;
    return event;
  }
  static InputEvent keyboard(InputEventKind kind, std::string key, KeyModifiers modifiers = {}) {
    InputEvent event;
    event.kind = kind, event.key = std::move(key), event.modifiers = modifiers;
    return event;
  }
  static InputEvent typed(std::string text) {
    InputEvent event;
    event.kind = InputEventKind::Text, event.text = std::move(text);
    return event;
  }
  static InputEvent wheel(int steps) {
    InputEvent event;
    event.kind = InputEventKind::Wheel, event.y = steps;
    return event;
  }
  static InputEvent quit() { return {}; }
};

}  // namespace veldrun::platform
