// How the window runs: its size, whether anyone answers it, and the check
// hooks that take pictures and interface dumps at chosen frames and play a
// script of input.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/content/content_selection.h"
#include "engine/gui/layout/viewport.h"

namespace veldrun::app {

// "frame:N=FILE": at frame N (from 1), write FILE.
struct FrameFile {
  int frame = 0;
  std::filesystem::path file;
  bool operator==(const FrameFile&) const = default;
};

// nullopt when `spec` is not of that form.
std::optional<FrameFile> parseFrameFile(std::string_view spec);
// "WxH" with both at least 1; nullopt otherwise.
std::optional<gui::Size> parseWindowSize(std::string_view spec);

struct WindowOptions {
  std::string dataDir;  // empty: the user's default
  ContentRequest content;
  std::optional<gui::Size> windowSize;  // the window's inner size; default 1280 × 720
  // Nobody answers: a start that would ask stops with its message, and a
  // failure closes the window instead of waiting on its message box.
  bool nonInteractive = false;
  std::vector<FrameFile> screenshots;  // PNG of the window
  std::vector<FrameFile> uiDumps;      // JSON of the interface
  std::optional<std::filesystem::path> script;
  std::optional<int> quitAfterFrames;
  // The sound rendered into this WAV file, one frame's worth a frame, instead of played.
  std::optional<std::filesystem::path> audioOut;
};

}  // namespace veldrun::app
