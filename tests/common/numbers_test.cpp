/*
 * Pins down the edge cases of the number helpers: rounding, remainder, two kinds of integer
 * conversion, and conversion to and from text. Ties, signed zero, NaN, infinities and out-of-range
 * values each have a fixed result here that callers can count on.
 */
#include "common/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace veldrun::num {
namespace {

// Two inputs defeat a plain floor(x + 0.5): 0.49999999999999994 + 0.5 rounds up to 1, and
// 4503599627370497 + 0.5 rounds to the even neighbour ending in 498.
TEST(Numbers, RoundHalfUpTiesGoTowardPositiveInfinity) {
  struct Case {
    double in, out;
  };
  for (Case c : {Case{2.5, 3}, {-2.5, -2}, {0.49999999999999994, 0}, {-0.5, 0}, {1.4999, 1}, {-1.5, -1},
                 {4503599627370497.0, 4503599627370497.0}}) {
    EXPECT_EQ(roundHalfUp(c.in), c.out) << c.in;
  }
  EXPECT_TRUE(std::isnan(roundHalfUp(NAN)));
  EXPECT_EQ(roundHalfUp(INFINITY), INFINITY);
}

TEST(Numbers, RemainderTakesTheDividendsSign) {
  EXPECT_EQ(remainder(-7, 3), -1);
  EXPECT_EQ(remainder(7, -3), 1);
  EXPECT_EQ(remainder(5.5, 2), 1.5);
  // -0.0 equals 0, so only the sign bit shows that the dividend's sign was kept.
  EXPECT_TRUE(std::signbit(remainder(-6, 3)));
}

// The fraction is dropped first, then the value wraps: -1.9 becomes -1, which is 4294967295
// unsigned. 1e300 is a multiple of 2^32 and so gives 0, as NaN and the infinities do.
TEST(Numbers, Int32ConversionsWrapModulo2To32) {
  struct Case {
    double in;
    int32_t asInt;
    uint32_t asUint;
  };
  for (Case c : {Case{4294967296.0 + 5, 5, 5u}, {2147483648.0, INT32_MIN, 2147483648u}, {-1, -1, 4294967295u},
                 {-1.9, -1, 4294967295u}, {3.99, 3, 3u}, {NAN, 0, 0u}, {INFINITY, 0, 0u}, {-INFINITY, 0, 0u},
                 {1e300, 0, 0u}}) {
    EXPECT_EQ(toInt32(c.in), c.asInt) << c.in;
    EXPECT_EQ(toUint32(c.in), c.asUint) << c.in;
  }
}

// Values out of range stop at the nearest limit instead of wrapping, as 9.3e18 does above the
// int64 maximum of about 9.22e18; NaN becomes 0.
TEST(Numbers, SaturatingCastNeverOverflows) {
  EXPECT_EQ(saturatingCast<int32_t>(1e20), INT32_MAX);
  EXPECT_EQ(saturatingCast<int32_t>(-1e20), INT32_MIN);
  EXPECT_EQ(saturatingCast<int32_t>(NAN), 0);
  EXPECT_EQ(saturatingCast<int32_t>(-INFINITY), INT32_MIN);
  EXPECT_EQ(saturatingCast<int32_t>(-7.9), -7);
  EXPECT_EQ(saturatingCast<int64_t>(9.3e18), INT64_MAX);
  EXPECT_EQ(saturatingCast<uint8_t>(300), 255);
  EXPECT_EQ(saturatingCast<uint8_t>(-3), 0);
  EXPECT_EQ(saturatingCast<int64_t>(2147483648.0), 2147483648LL);
}

// Plain digits are used from 0.000001 up to below 1e21, and exponents outside that. Negative zero
// prints as "0", so its sign is lost.
TEST(Numbers, NumberToStringIsShortestRoundTrip) {
  struct Case {
    double in;
    const char* out;
  };
  for (Case c : {Case{1, "1"},
                 {-0.5, "-0.5"},
                 {0.1, "0.1"},
                 {0.1 + 0.2, "0.30000000000000004"},
                 {-0.0, "0"},
                 {1e21, "1e+21"},
                 {123456789012345680000.0, "123456789012345680000"},
                 {1.5e-7, "1.5e-7"},
                 {0.000001, "0.000001"},
                 {1e-7, "1e-7"},
                 {1.7976931348623157e308, "1.7976931348623157e+308"},
                 {5e-324, "5e-324"},
                 {NAN, "NaN"},
                 {INFINITY, "Infinity"},
                 {-INFINITY, "-Infinity"},
                 {1700000000000.0, "1700000000000"}}) {
    EXPECT_EQ(numberToString(c.in), c.out);
  }
}

// Blank text counts as 0, not as a failure. Too large a value becomes infinity and too small a one
// 0, while malformed text gives no value.
TEST(Numbers, ParseNumberAcceptsOnlyDecimalNotation) {
  EXPECT_EQ(parseNumber("  42 "), 42);
  EXPECT_EQ(parseNumber(""), 0);
  EXPECT_EQ(parseNumber("-1.5e3"), -1500);
  EXPECT_EQ(parseNumber(".5"), 0.5);
  EXPECT_EQ(parseNumber("5."), 5);
  EXPECT_EQ(parseNumber("Infinity"), INFINITY);
  EXPECT_EQ(parseNumber("1e999"), INFINITY);
  EXPECT_EQ(parseNumber("1e-999"), 0);
  EXPECT_EQ(parseNumber(std::string(400, '9')), INFINITY);
  for (const char* bad : {"abc", "0x10", "inf", "nan", "1e", "--1", "1 2", "."}) {
    EXPECT_FALSE(parseNumber(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace veldrun::num
