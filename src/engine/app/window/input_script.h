// A script of timed input for the window (`--script FILE`), one step a line:
//   at FRAME move X Y            the pointer to window pixel (X, Y)
//   at FRAME click X Y [right]   press and release there
//   at FRAME click @ID           at the centre of the widget with that id
//   at FRAME wheel STEPS         the wheel, positive away from the user
//   at FRAME key NAME [ctrl] [shift] [alt]   press and release ("Escape", "Return", "R")
//   at FRAME text TEXT...        typed text (the rest of the line)
//   at FRAME quit                close the window
// Blank lines and lines starting with "#" are skipped. Steps go into the
// window system's queue before the frame's events are read, so they take
// the path of real input.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"

namespace veldrun::app {

VELDRUN_DEFINE_ERROR(InputScriptError, Error, "");

enum class ScriptAction { Move, Click, Wheel, Key, Text, Quit };

struct ScriptStep {
  int frame = 0;
  ScriptAction action = ScriptAction::Quit;
  int x = 0, y = 0;      // Move, Click; Wheel: y steps
  std::string widgetId;  // Click @ID
  bool rightButton = false;
  std::string text;  // Key: the key's name; Text: the text
  bool ctrl = false, shift = false, alt = false;
  bool operator==(const ScriptStep&) const = default;
};

// Throws InputScriptError "line N: ..." for a line it cannot read; steps
// come out ordered by frame (lines of one frame in their order).
std::vector<ScriptStep> parseInputScript(std::string_view text);
// Throws InputScriptError when the file cannot be read.
std::vector<ScriptStep> readInputScript(const std::filesystem::path& file);

}  // namespace veldrun::app
