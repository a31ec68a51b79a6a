// The simulation's trigonometry and roots. Results depend only on IEEE
// double arithmetic, never on the platform's maths library, so every peer of
// a lockstep match computes the same bits.
#pragma once

#include <array>
#include <cstddef>

namespace veldrun::dmath {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 2 * kPi;
inline constexpr size_t kSineTableSize = 1296;

// sin(2*pi*i/1296) for every i.
const std::array<double, kSineTableSize>& sineTable();

// The table entry for the angle (no interpolation).
double sin(double x);
double cos(double x);
// NaN outside [-1, 1]; otherwise the angle of the nearest table entry.
double asin(double y);
double acos(double y);
double atan2(double y, double x);
// Newton's method from v/3; NaN for a negative or NaN input, the input itself for +infinity.
double sqrt(double v);
// Exact repeated multiplication for integer bases; other bases are truncated
// to 6 decimals first. Throws "Exponent must be a safe integer" otherwise.
double pow(double base, double exponent);

}  // namespace veldrun::dmath
