// Number helpers that behave exactly as the engine's reference arithmetic:
// IEEE doubles with round-half-up, dividend-signed remainder, 32-bit wrapping
// conversions and the shortest round-trip text of a double. Every conversion
// from double to integer goes through here, so no input can reach undefined
// behaviour.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace veldrun::num {

// Rounds to the nearest integer, halves toward +infinity (so -2.5 → -2).
// NaN and the infinities come back unchanged.
double roundHalfUp(double x);

// Remainder whose sign follows the dividend (as C's fmod): -7 % 3 = -1.
double remainder(double dividend, double divisor);

// The 32-bit wrapping conversions: truncate toward zero, reduce modulo 2^32;
// NaN and the infinities give 0.
int32_t toInt32(double x);
uint32_t toUint32(double x);

// Truncates toward zero and clamps to T's range; NaN gives 0.
template <typename T>
T saturatingCast(double x) {
  static_assert(std::is_integral_v<T>);
  if (std::isnan(x)) return 0;
  constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
  // The largest double strictly below max+1, which is a power of two.
  constexpr double hiExclusive = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
  if (x <= lo) return std::numeric_limits<T>::min();
  if (x >= hiExclusive) return std::numeric_limits<T>::max();
  return static_cast<T>(x);
}

// Safe integers can be held exactly by a double: |x| <= 2^53 - 1.
inline constexpr double kMaxSafeInteger = 9007199254740991.0;
bool isInteger(double x);
bool isSafeInteger(double x);

// The shortest text that reads back as the same double, in the reference
// notation: "1", "-0.5", "1e+21", "1.5e-7", "NaN", "Infinity" (and -0 as "0").
std::string numberToString(double x);

// Parses a decimal number the way the reference number conversion does for
// a whole string: optional surrounding whitespace, sign, digits, fraction,
// exponent, "Infinity"; "" and whitespace give 0. nullopt when it is not a number.
std::optional<double> parseNumber(std::string_view text);

}  // namespace veldrun::num
