/*
 * Reads two short text forms into a frame with its file and a window size. Both go through one
 * strict number reader, so malformed text gives nullopt, not a half-filled value.
 */
#include "engine/app/window/window_options.h"

#include <charconv>

namespace veldrun::app {

namespace {

std::optional<int> positive(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "12a", " 12", "+12", "0" and a value too large for int are
  // all refused.
  if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

}  // namespace

std::optional<FrameFile> parseFrameFile(std::string_view spec) {
  constexpr std::string_view kPrefix = "frame:";
  const size_t equals = spec.find('=');
  if (!spec.starts_with(kPrefix) || equals == std::string_view::npos || equals + 1 == spec.size())
    return std::nullopt;
  const std::optional<int> frame = positive(spec.substr(kPrefix.size(), equals - kPrefix.size()));
  if (!frame) return std::nullopt;
  // The split is at the first '=', so "frame:30=a=b.png" gives frame 30 and the file "a=b.png".
  return FrameFile{*frame, std::filesystem::path(spec.substr(equals + 1))};
}

std::optional<gui::Size> parseWindowSize(std::string_view spec) {
  const size_t x = spec.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const std::optional<int> width = positive(spec.substr(0, x));
  const std::optional<int> height = positive(spec.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return gui::Size{*width, *height};
}

}  // namespace veldrun::app
