/*
 * Checks the maths the game uses in place of the standard library's: table sine and arc sine, a
 * polynomial arc tangent, an iterated square root and a power for whole exponents. Results that
 * must be exact are compared with EXPECT_EQ, the approximate ones against the standard functions
 * or known values within a stated error. The vector helpers are tested on top of these, and the
 * game speed factors at the end stand alone.
 */
#include "engine/game/math/deterministic_math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/error.h"
#include "engine/game/game_speed.h"
#include "engine/game/math/vector_math.h"

namespace veldrun {
namespace {

using game::rotateAround;
using game::Vec2;
using game::Vec3;

using dmath::kPi;

// The table splits a full turn into 1296 steps, so a quarter turn is entry 324 and three quarters,
// or minus a quarter, is entry 972.
TEST(DeterministicMath, SineIsATableLookup) {
  const auto& table = dmath::sineTable();
  EXPECT_EQ(dmath::sin(0), 0);
  EXPECT_EQ(dmath::sin(kPi / 2), table[324]);
  EXPECT_EQ(table[324], 1.0);
  EXPECT_EQ(dmath::sin(-1e-300), table[0]);  // would index 1296 without the wrap
  EXPECT_EQ(dmath::sin(-kPi / 2), table[972]);
  EXPECT_EQ(dmath::cos(0), 1.0);
  // Whole turns are dropped, and 0.001 is less than one step of 2 * pi / 1296, about 0.0048, so
  // the first entry is used.
  EXPECT_EQ(dmath::sin(2 * kPi * 5 + 0.001), table[0]);
  for (size_t i = 0; i < table.size(); ++i) ASSERT_NEAR(table[i], std::sin(2 * kPi * i / 1296.0), 1e-15);
  EXPECT_TRUE(std::isnan(dmath::sin(INFINITY)));
}

TEST(DeterministicMath, ArcSineSearchesTheTable) {
  EXPECT_EQ(dmath::asin(1), kPi / 2);
  EXPECT_EQ(dmath::asin(-1), -kPi / 2);
  EXPECT_EQ(dmath::asin(0), 0);
  EXPECT_TRUE(std::isnan(dmath::asin(1.0001)));
  EXPECT_TRUE(std::isnan(dmath::asin(NAN)));
  // The search can be no finer than the table, hence a tolerance of one step.
  for (double y : {0.3, -0.3, 0.999, -0.5}) EXPECT_NEAR(dmath::asin(y), std::asin(y), 2 * kPi / 1296) << y;
  EXPECT_EQ(dmath::acos(1), 0);
}

TEST(DeterministicMath, Atan2PolynomialAndSpecialCases) {
  // Steps of 0.25 are exact in binary, so the loops hit zero exactly and the origin can be skipped
  // with a plain comparison.
  for (double y = -3; y <= 3; y += 0.25) {
    for (double x = -3; x <= 3; x += 0.25) {
      if (x == 0 && y == 0) continue;
      // The polynomial is good to about 2e-4 radians.
      ASSERT_NEAR(dmath::atan2(y, x), std::atan2(y, x), 2.5e-4) << y << "," << x;
    }
  }
  EXPECT_EQ(dmath::atan2(0.0, 1), 0.0);
  // -0.0 compares equal to 0.0, so the sign has to be checked on its own.
  EXPECT_TRUE(std::signbit(dmath::atan2(-0.0, 1)));
  EXPECT_EQ(dmath::atan2(0.0, -1), kPi);
  EXPECT_EQ(dmath::atan2(-0.0, -0.0), -kPi);
  EXPECT_EQ(dmath::atan2(INFINITY, 5), kPi / 2);
  EXPECT_EQ(dmath::atan2(-INFINITY, -INFINITY), -3 * kPi / 4);
  EXPECT_EQ(dmath::atan2(1, -INFINITY), kPi);
  EXPECT_TRUE(std::isnan(dmath::atan2(NAN, 1)));
}

TEST(DeterministicMath, SquareRootConvergesAndStopsOnBadInput) {
  EXPECT_NEAR(dmath::sqrt(2), std::sqrt(2.0), 5e-15);
  EXPECT_EQ(dmath::sqrt(0), 0);
  // The tolerance is relative in effect: 1e136 on a result of 1e150 is one part in 1e14.
  EXPECT_NEAR(dmath::sqrt(1e300), 1e150, 1e136);
  EXPECT_NEAR(dmath::sqrt(1e-4), 1e-2, 5e-15);
  // The absolute stopping rule ends early for results below about 5e-15.
  EXPECT_LT(dmath::sqrt(1e-300), 1e-14);
  EXPECT_TRUE(std::isnan(dmath::sqrt(-4)));
  EXPECT_TRUE(std::isnan(dmath::sqrt(NAN)));
  EXPECT_EQ(dmath::sqrt(INFINITY), INFINITY);
}

TEST(DeterministicMath, PowerIsExactOrTruncated) {
  EXPECT_EQ(dmath::pow(3, 4), 81);
  EXPECT_EQ(dmath::pow(2, -2), 0.25);
  EXPECT_EQ(dmath::pow(7, 0), 1);
  EXPECT_EQ(dmath::pow(1.5, 2), 2.25);
  // 6 decimals: 1.0000009 is taken as 1.000000.
  EXPECT_EQ(dmath::pow(1.0000009, 3), 1);
  try {
    dmath::pow(2, 0.5);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Exponent must be a safe integer");
  }
  // A whole number, but far beyond the integers a double holds exactly, so it is refused like a
  // fraction.
  EXPECT_THROW(dmath::pow(2, 1e300), Error);
}

TEST(DeterministicMath, VectorHelpers) {
  EXPECT_NEAR(length(Vec2{3, 4}), 5, 1e-14);
  EXPECT_NEAR(distance(Vec3{1, 2, 2}, Vec3{}), 3, 1e-14);
  EXPECT_EQ(angleOf(Vec2{1, 0}), 0);
  EXPECT_NEAR(angleOf(Vec2{0, -1}), 3 * kPi / 2, 1e-5);
  // Adding a full turn to such a tiny negative angle rounds to 2 * pi itself, which must come back
  // as 0.
  EXPECT_EQ(angleOf(Vec2{1, -1e-300}), 0);  // never 2*pi
  // The offset from the centre is (1, 0); a quarter turn makes it (0, 1), which gives (1, 2).
  Vec2 turned = rotateAround({2, 1}, {1, 1}, kPi / 2);
  EXPECT_NEAR(turned.x, 1, 1e-12);
  EXPECT_NEAR(turned.y, 2, 1e-12);
}

TEST(GameSpeed, FactorsPerSetting) {
  // The factor is the tick rate over 15, so setting 2 gives 1 and setting 6 gives 4.
  const double expected[] = {10, 12, 15, 20, 30, 45, 60};
  for (int s = 0; s <= 6; ++s) {
    EXPECT_EQ(ticksPerSecondForSpeed(s), expected[s]);
    EXPECT_EQ(speedFactorForSetting(s), expected[s] / 15);
  }
}

}  // namespace
}  // namespace veldrun
