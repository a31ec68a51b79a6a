#include "engine/game/math/deterministic_math.h"

#include <cmath>
#include <limits>

#include "common/error.h"
#include "common/numbers.h"

namespace veldrun::dmath {

namespace {

constexpr std::array<double, kSineTableSize> kSine = {
#include "engine/game/math/sine_table.inc"
};

constexpr size_t kQuarter = kSineTableSize / 4;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Index of the entry in [first, last] (monotonic there) nearest to `y`; on a
// tie the lower index wins.
size_t nearestEntry(double y, size_t first, size_t last, bool increasing) {
  size_t lo = first, hi = last;
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    bool before = increasing ? kSine[mid] < y : kSine[mid] > y;
    if (before) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  // lo is the first entry at or past y; its predecessor may be nearer.
  if (lo > first && std::fabs(kSine[lo - 1] - y) <= std::fabs(kSine[lo] - y)) return lo - 1;
  return lo;
}

// Multiplies by squaring; the order of operations is fixed, so the result is too.
double integerPower(double base, double exponent) {
  bool negative = exponent < 0;
  double e = std::fabs(exponent);
  double result = 1;
  double factor = base;
  while (e > 0) {
    if (std::fmod(e, 2) == 1) result *= factor;
    e = std::floor(e / 2);
    if (e > 0) factor *= factor;
  }
  return negative ? 1 / result : result;
}

}  // namespace

const std::array<double, kSineTableSize>& sineTable() { return kSine; }

double sin(double x) {
  if (!std::isfinite(x)) return kNaN;
  double turns = x / kTwoPi;
  double fraction = turns - std::floor(turns);
  // A tiny negative angle has a fraction that rounds to exactly 1.
  auto index = static_cast<size_t>(fraction * kSineTableSize) % kSineTableSize;
  return kSine[index];
}

double cos(double x) { return sin(x + kPi / 2); }

double asin(double y) {
  if (std::isnan(y) || y < -1 || y > 1) return kNaN;
  if (y == 0) return y;
  if (y > 0) return kTwoPi * static_cast<double>(nearestEntry(y, 0, kQuarter, true)) / kSineTableSize;
  size_t i = nearestEntry(y, 2 * kQuarter, 3 * kQuarter, false);
  return kPi - kTwoPi * static_cast<double>(i) / kSineTableSize;
}

double acos(double y) { return kPi / 2 - asin(y); }

double atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return kNaN;
  double ax = std::fabs(x), ay = std::fabs(y);
  double angle;
  if (ay == 0) {
    angle = std::signbit(x) ? kPi : 0;
  } else if (ax == 0) {
    angle = kPi / 2;
  } else if (std::isinf(ax) || std::isinf(ay)) {
    if (std::isinf(ax) && std::isinf(ay)) {
      angle = std::signbit(x) ? 3 * kPi / 4 : kPi / 4;
    } else if (std::isinf(ay)) {
      angle = kPi / 2;
    } else {
      angle = std::signbit(x) ? kPi : 0;
    }
    return std::signbit(y) ? -angle : angle;
  } else {
    double r = std::fmin(ax, ay) / std::fmax(ax, ay);
    double a = r * r;
    angle = ((-0.0464964749 * a + 0.15931422) * a - 0.327622764) * a * r + r;
    if (ay > ax) angle = kPi / 2 - angle;
    if (x < 0) angle = kPi - angle;
  }
  return std::signbit(y) ? -angle : angle;
}

double sqrt(double v) {
  if (std::isnan(v) || v < 0) return kNaN;
  if (v == 0 || std::isinf(v)) return v;
  // Newton's method halves a too-large guess each step, so even the largest
  // doubles converge well within this bound; it only guards against two
  // values that alternate forever.
  constexpr int kMaxSteps = 4096;
  double current = v / 3;
  for (int step = 0; step < kMaxSteps; ++step) {
    double next = (current + v / current) / 2;
    if (std::fabs(next - current) <= 5e-15) return next;
    current = next;
  }
  return current;
}

double pow(double base, double exponent) {
  if (!num::isSafeInteger(exponent)) throw Error("Exponent must be a safe integer");
  if (num::isInteger(base)) return integerPower(base, exponent);
  double scaled = std::floor(base * 1e6);
  return integerPower(scaled, exponent) / integerPower(1e6, exponent);
}

}  // namespace veldrun::dmath
