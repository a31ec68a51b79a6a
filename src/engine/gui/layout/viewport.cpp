/*
 * Picks the logical size of the interface and fits it into the window. The preferred size goes
 * before the configured one; the result is made even, kept within the largest side, scaled without
 * distortion and centred. The window conversions apply that scale and offset.
 */
#include "engine/gui/layout/viewport.h"

#include <algorithm>
#include <cmath>

namespace veldrun::gui {

namespace {

// Raises to the minimum, then rounds down to an even number: 1025 becomes 1024.
int normalized(int value, int minimum) {
  const int atLeast = std::max(minimum, value);
  return atLeast - atLeast % 2;
}

}  // namespace

int Viewport::toWindowX(float x) const {
  // Floors before the cast, which would otherwise round negative positions towards zero.
  return offsetX + static_cast<int>(std::floor(x * scale));
}

int Viewport::toWindowY(float y) const {
  return offsetY + static_cast<int>(std::floor(y * scale));
}

Viewport computeViewport(const ViewportRequest& request) {
  const Size available{std::max(1, request.available.width), std::max(1, request.available.height)};
  Size wanted = request.preferred.value_or(request.configLoaded ? request.configured : kUnconfiguredViewport);
  wanted = {normalized(wanted.width, kMinimumViewport.width),
            normalized(wanted.height, kMinimumViewport.height)};
  const int maxSide = std::max(2, request.maxSide);
  if (wanted.width > maxSide || wanted.height > maxSide) {
    // One factor for both sides keeps the proportions: 4000x2000 with a limit of 2000 becomes
    // 2000x1000. The result may fall below kMinimumViewport.
    const double shrink =
        std::min(static_cast<double>(maxSide) / wanted.width, static_cast<double>(maxSide) / wanted.height);
    wanted = {normalized(static_cast<int>(wanted.width * shrink), 2),
              normalized(static_cast<int>(wanted.height * shrink), 2)};
  }
  Viewport viewport;
  viewport.logical = wanted;
  // The tighter side decides: 800x600 in 1920x1080 scales by 1.8 to 1440x1080, leaving 240 on the
  // left.
  viewport.scale = std::min(static_cast<float>(available.width) / static_cast<float>(wanted.width),
                            static_cast<float>(available.height) / static_cast<float>(wanted.height));
  viewport.display = {
      std::clamp(static_cast<int>(std::lround(wanted.width * viewport.scale)), 1, available.width),
      std::clamp(static_cast<int>(std::lround(wanted.height * viewport.scale)), 1, available.height)};
  viewport.offsetX = (available.width - viewport.display.width) / 2;
  viewport.offsetY = (available.height - viewport.display.height) / 2;
  return viewport;
}

}  // namespace veldrun::gui
