#include "engine/audio/mixer/pan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace veldrun::audio {

PanMatrix panMatrix(double pan, int inputChannels) {
  const double p = std::isfinite(pan) ? std::clamp(pan, -1.0, 1.0) : 0.0;
  if (inputChannels < 2) {
    const double angle = (p + 1) / 2 * std::numbers::pi / 2;
    return {static_cast<float>(std::cos(angle)), 0, static_cast<float>(std::sin(angle)), 0};
  }
  // Towards one side, the other side's input is folded in by equal power.
  const double x = p <= 0 ? p + 1 : p;
  const double angle = x * std::numbers::pi / 2;
  const auto c = static_cast<float>(std::cos(angle));
  const auto s = static_cast<float>(std::sin(angle));
  if (p <= 0) return {1, c, 0, s};  // left keeps in.l, gains in.r·cos; right is in.r·sin
  return {c, 0, s, 1};              // left is in.l·cos; right keeps in.r, gains in.l·sin
}

}  // namespace veldrun::audio
