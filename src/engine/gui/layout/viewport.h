// The interface's viewport: the logical size the interface is laid out in,
// and how it is scaled and centred (letterboxed) in the window's drawable.
#pragma once

#include <optional>

namespace veldrun::gui {

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

// The smallest logical size the interface is laid out in.
inline constexpr Size kMinimumViewport{800, 600};
// The logical size when no configuration could be read.
inline constexpr Size kUnconfiguredViewport{1024, 768};

struct ViewportRequest {
  Size available;                 // the window's drawable, in pixels
  std::optional<Size> preferred;  // a resolution asked for (an option or the command line)
  Size configured;                // the configuration's viewport; 0 where absent
  bool configLoaded = true;       // false: no configuration could be read
  int maxSide = 16384;            // the largest side the GL context draws
};

struct Viewport {
  Size logical;     // what the interface is laid out in
  Size display;     // what it covers in the window, in pixels
  float scale = 1;  // display ÷ logical
  int offsetX = 0;  // of the display area in the window (the bars' width)
  int offsetY = 0;
  bool operator==(const Viewport&) const = default;

  // A window pixel in logical units.
  float toLogicalX(float x) const { return (x - static_cast<float>(offsetX)) / scale; }
  float toLogicalY(float y) const { return (y - static_cast<float>(offsetY)) / scale; }
  // A logical point in window pixels (its centre, for scripted clicks).
  int toWindowX(float x) const;
  int toWindowY(float y) const;
};

// The requested size (else the configured one, else 1024 × 768 without a
// configuration), each side at least the minimum and even, shrunk to what
// GL can draw keeping its shape; scaled by the largest factor that fits the
// window, up or down; centred.
Viewport computeViewport(const ViewportRequest& request);

}  // namespace veldrun::gui
