// Fixed-point trigonometry on a 64-step circle: exact integer constants, so
// rotated art is the same on every machine.
#pragma once

#include <cstdint>

namespace veldrun::demo {

inline constexpr int32_t kTrigOne = 4096;   // 1.0
inline constexpr int32_t kAngleSteps = 64;  // one full turn

// sin and cos of step·2π/64, scaled by kTrigOne; any integer step.
int32_t fixedSin(int32_t step);
int32_t fixedCos(int32_t step);

// Rotates (x, y) by the step, rounding to the nearest integer.
void rotateFixed(int32_t step, int32_t& x, int32_t& y);

}  // namespace veldrun::demo
