/*
 * Integer sine, cosine and rotation, with angles in 64ths of a turn and results scaled by 4096;
 * one stored quarter wave is mirrored and negated to cover the circle.
 */
#include "demo/art/fixed_trig.h"

namespace veldrun::demo {
namespace {

// round(4096 · sin(k · 2π / 64)) for k = 0..16.
constexpr int32_t kQuarterWave[17] = {0,    401,  799,  1189, 1567, 1931, 2276, 2598, 2896,
                                      3166, 3406, 3612, 3784, 3920, 4017, 4076, 4096};

// Halves round away from zero: 3 / 2 gives 2 and -3 / 2 gives -2.
int32_t roundedDiv(int64_t value, int64_t divisor) {
  return static_cast<int32_t>(value >= 0 ? (value + divisor / 2) / divisor
                                         : -((-value + divisor / 2) / divisor));
}

}  // namespace

int32_t fixedSin(int32_t step) {
  // Wraps negative steps too: -8 becomes 56, giving -2896.
  int32_t s = ((step % kAngleSteps) + kAngleSteps) % kAngleSteps;
  if (s <= 16) return kQuarterWave[s];
  if (s <= 32) return kQuarterWave[32 - s];
  if (s <= 48) return -kQuarterWave[s - 32];
  return -kQuarterWave[64 - s];
}

int32_t fixedCos(int32_t step) {
  return fixedSin(step + 16);
}

void rotateFixed(int32_t step, int32_t& x, int32_t& y) {
  const int64_t c = fixedCos(step), s = fixedSin(step);
  // Both results are formed before x and y are overwritten.
  const int64_t rx = x * c - y * s, ry = x * s + y * c;
  x = roundedDiv(rx, kTrigOne);
  y = roundedDiv(ry, kTrigOne);
}

}  // namespace veldrun::demo
