// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/wide_float.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

// The slow path's arithmetic: exact where it must be, rounded to the
// nearest double (ties to even, subnormals, overflow) when read out.

namespace {

using tubrix::math::WideFloat;

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

TEST(WideFloat, DoublesGoInAndComeOutUnchanged) {
  for (double v : {1.0, -1.0, 0.1, 1e300, -1e-300, 5e-324, 2.2250738585072014e-308,
                   1.7976931348623157e308, -0.0}) {
    EXPECT_EQ(Bits(WideFloat::FromDouble(v, 3).ToDouble()), Bits(v)) << v;
  }
}

// Sums and products of two doubles are exact in three words: their
// double-rounded value is what IEEE's single rounding gives, and the
// error term of each is recovered exactly.
TEST(WideFloat, SumsAndProductsOfDoublesAreExact) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int i = 0; i < 20000; ++i) {
    const double a = std::ldexp(unit(random), static_cast<int>(random() % 120) - 60);
    const double b = std::ldexp(unit(random), static_cast<int>(random() % 120) - 60);
    const WideFloat wa = WideFloat::FromDouble(a, 3);
    const WideFloat wb = WideFloat::FromDouble(b, 3);
    ASSERT_EQ(Bits((wa + wb).ToDouble()), Bits(a + b)) << a << " + " << b;
    ASSERT_EQ(Bits((wa - wb).ToDouble()), Bits(a - b)) << a << " - " << b;
    ASSERT_EQ(Bits((wa * wb).ToDouble()), Bits(a * b)) << a << " * " << b;
    // a * b - fl(a * b), exact, is what Dekker's product leaves.
    const double p = a * b;
    const double rest = (wa * wb - WideFloat::FromDouble(p, 3)).ToDouble();
    ASSERT_EQ(Bits((WideFloat::FromDouble(p, 3) + WideFloat::FromDouble(rest, 3)).ToDouble()),
              Bits(p));
  }
}

TEST(WideFloat, QuotientsAndRootsRoundAsIeeeDoes) {
  std::mt19937_64 random(8);
  std::uniform_real_distribution<double> positive(0.01, 100.0);
  for (int i = 0; i < 20000; ++i) {
    const double a = positive(random);
    const double b = positive(random);
    ASSERT_EQ(Bits((WideFloat::FromDouble(a, 3) / WideFloat::FromDouble(b, 3)).ToDouble()),
              Bits(a / b));
    ASSERT_EQ(Bits(WideFloat::FromDouble(a, 3).Sqrt().ToDouble()), Bits(std::sqrt(a)));
  }
}

// Read out: exactly halfway goes to the even neighbour, in the normal and
// the subnormal range; beyond the largest double, infinity; below half
// the smallest subnormal, zero.
TEST(WideFloat, RoundsToNearestEvenWhenReadOut) {
  const WideFloat one = WideFloat::PowerOfTwo(0, 2);
  EXPECT_EQ((one + WideFloat::PowerOfTwo(-53, 2)).ToDouble(), 1.0);
  EXPECT_EQ((one + WideFloat::PowerOfTwo(-53, 2) + WideFloat::PowerOfTwo(-100, 2)).ToDouble(),
            1.0000000000000002);
  EXPECT_EQ((one + WideFloat::PowerOfTwo(-52, 2) + WideFloat::PowerOfTwo(-53, 2)).ToDouble(),
            1.0000000000000004);
  EXPECT_EQ(WideFloat::PowerOfTwo(-1075, 2).ToDouble(), 0.0);
  EXPECT_EQ((WideFloat::PowerOfTwo(-1075, 2) + WideFloat::PowerOfTwo(-1200, 2)).ToDouble(), 5e-324);
  EXPECT_EQ((WideFloat::PowerOfTwo(-1074, 2) + WideFloat::PowerOfTwo(-1075, 2)).ToDouble(), 1e-323);
  EXPECT_EQ(WideFloat::PowerOfTwo(1024, 2).ToDouble(), std::numeric_limits<double>::infinity());
  // Half an ulp above the largest double ties to the even 2^1024: infinity.
  const WideFloat largest = WideFloat::FromDouble(1.7976931348623157e308, 2);
  EXPECT_EQ((largest + WideFloat::PowerOfTwo(969, 2)).ToDouble(), 1.7976931348623157e308);
  EXPECT_EQ((largest + WideFloat::PowerOfTwo(970, 2)).ToDouble(),
            std::numeric_limits<double>::infinity());
}

TEST(WideFloat, SplitsOffTheNearestIntegerExactly) {
  int k = 0;
  const WideFloat f = WideFloat::FromDouble(7.75, 3).MinusNearestInteger(&k);
  EXPECT_EQ(f.ToDouble(), -0.25);
  EXPECT_EQ(k, 0);  // 8 mod 4
  EXPECT_EQ(WideFloat::FromDouble(-5.25, 3).MinusNearestInteger(&k).ToDouble(), -0.25);
  EXPECT_EQ(k, 3);  // -5 mod 4
  EXPECT_EQ(WideFloat::FromDouble(0x1p60 + 0x1p10, 3).MinusNearestInteger(&k).ToDouble(), 0.0);
  EXPECT_EQ(WideFloat::FromDouble(0.3, 3).MinusNearestInteger(&k).ToDouble(), 0.3);
  EXPECT_EQ(k, 0);
}

}  // namespace
