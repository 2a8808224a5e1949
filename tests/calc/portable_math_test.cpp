// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/portable_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

// The portable functions against the C library's (glibc's, within an ulp
// of the true value) on arguments where a reduction or a polynomial goes
// wrong first: neighbours of multiples of pi/2, tiny and subnormal
// figures, the ends of the reduced intervals, large arguments, and a sweep
// of random ones over what geometry meets.

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = std::numbers::pi;

// How many doubles lie between a and b (0 when equal, also for two NaNs).
std::int64_t UlpsApart(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : INT64_MAX;
  if (a == b) return 0;
  const auto ordered = [](double v) {
    const auto bits = std::bit_cast<std::int64_t>(v);
    return bits < 0 ? INT64_MIN - bits : bits;
  };
  const std::int64_t d = ordered(a) - ordered(b);
  return d < 0 ? -d : d;
}

// The doubles each side of a figure, and the figure.
void AddNeighbours(std::vector<double>& out, double v) {
  out.push_back(std::nextafter(v, -kInf));
  out.push_back(v);
  out.push_back(std::nextafter(v, kInf));
}

std::vector<double> HardAngles() {
  std::vector<double> angles{0.0, -0.0, 5e-324, -5e-324, 2.2250738585072014e-308, 1e-300,
                             1e-20, 1e-10, 1e-8, 1.5e-8, 1e-5, 0.1, 0.5, 1.0, 2.0, 3.0, 10.0,
                             100.0, 355.0, 1000.0, 22.0, 1e4, 1e5, 1e6, 1.6e6, 1e7, 1e9, 1e12};
  for (int k = -64; k <= 64; ++k) AddNeighbours(angles, k * (kPi / 2.0));
  for (int k = -16; k <= 16; ++k) AddNeighbours(angles, k * (kPi / 4.0));
  for (int k = 1; k <= 20; ++k) AddNeighbours(angles, std::ldexp(1.0, k) * kPi);
  const std::size_t count = angles.size();
  for (std::size_t i = 0; i < count; ++i) angles.push_back(-angles[i]);
  return angles;
}

struct Worst {
  std::int64_t ulps = 0;
  double at = 0.0;
  void Take(std::int64_t u, double x) {
    if (u > ulps) ulps = u, at = x;
  }
};

// The most the portable function may differ from the C library's: an ulp
// of its own and one of glibc's, each way.
constexpr std::int64_t kMostUlps = 2;
// Tan is the quotient of a sine and a cosine, each within an ulp.
constexpr std::int64_t kMostTanUlps = 3;

TEST(PortableMath, SinCosTanAreWithinAnUlpOrTwoOnHardAngles) {
  Worst sin, cos, tan;
  for (double x : HardAngles()) {
    if (std::fabs(x) > 1.6e6) continue;  // beyond the exact reduction, tested below
    sin.Take(UlpsApart(tubrix::Sin(x), std::sin(x)), x);
    cos.Take(UlpsApart(tubrix::Cos(x), std::cos(x)), x);
    tan.Take(UlpsApart(tubrix::Tan(x), std::tan(x)), x);
  }
  EXPECT_LE(sin.ulps, kMostUlps) << "sin at " << sin.at;
  EXPECT_LE(cos.ulps, kMostUlps) << "cos at " << cos.at;
  EXPECT_LE(tan.ulps, kMostTanUlps) << "tan at " << tan.at;
}

TEST(PortableMath, EveryFunctionIsWithinAnUlpOrTwoOverGeometrysRange) {
  std::mt19937_64 random(25);
  std::uniform_real_distribution<double> angle(-8.0 * kPi, 8.0 * kPi);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_real_distribution<double> exponent(-30.0, 30.0);
  Worst sin, cos, tan, asin, atan, atan2, hypot;
  for (int i = 0; i < 200000; ++i) {
    const double x = angle(random);
    sin.Take(UlpsApart(tubrix::Sin(x), std::sin(x)), x);
    cos.Take(UlpsApart(tubrix::Cos(x), std::cos(x)), x);
    tan.Take(UlpsApart(tubrix::Tan(x), std::tan(x)), x);
    const double u = unit(random);
    asin.Take(UlpsApart(tubrix::Asin(u), std::asin(u)), u);
    const double t = u * std::exp2(exponent(random));
    atan.Take(UlpsApart(tubrix::Atan(t), std::atan(t)), t);
    const double y = unit(random) * std::exp2(exponent(random));
    atan2.Take(UlpsApart(tubrix::Atan2(y, t), std::atan2(y, t)), y);
    hypot.Take(UlpsApart(tubrix::Hypot(y, t), std::hypot(y, t)), y);
  }
  EXPECT_LE(sin.ulps, kMostUlps) << "sin at " << sin.at;
  EXPECT_LE(cos.ulps, kMostUlps) << "cos at " << cos.at;
  EXPECT_LE(tan.ulps, kMostTanUlps) << "tan at " << tan.at;
  EXPECT_LE(asin.ulps, kMostUlps) << "asin at " << asin.at;
  EXPECT_LE(atan.ulps, kMostUlps) << "atan at " << atan.at;
  EXPECT_LE(atan2.ulps, kMostUlps) << "atan2 at y = " << atan2.at;
  EXPECT_LE(hypot.ulps, kMostUlps) << "hypot at y = " << hypot.at;
}

TEST(PortableMath, InverseFunctionsAreWithinAnUlpOrTwoAtTheirHardPoints) {
  std::vector<double> points{0.0, -0.0, 5e-324, 1e-300, 1e-8, 0.0625, 0.125, 0.4999999, 0.5,
                             0.7071067811865476, 0.9, 0.99, 0.999999, 1.0, 1.0000001, 1.5,
                             8.0, 16.0, 1e8, 1e300, 1.7976931348623157e308};
  for (int i = 1; i <= 16; ++i) AddNeighbours(points, i / 16.0);
  const std::size_t count = points.size();
  for (std::size_t i = 0; i < count; ++i) points.push_back(-points[i]);
  for (double x : points) {
    EXPECT_LE(UlpsApart(tubrix::Atan(x), std::atan(x)), kMostUlps) << "atan " << x;
    if (std::fabs(x) <= 1.0) {
      EXPECT_LE(UlpsApart(tubrix::Asin(x), std::asin(x)), kMostUlps) << "asin " << x;
    }
    for (double y : {0.0, -0.0, 1e-300, 0.5, 1.0, -3.0, 1e300}) {
      EXPECT_LE(UlpsApart(tubrix::Atan2(y, x), std::atan2(y, x)), kMostUlps)
          << "atan2(" << y << ", " << x << ")";
      EXPECT_LE(UlpsApart(tubrix::Atan2(x, y), std::atan2(x, y)), kMostUlps)
          << "atan2(" << x << ", " << y << ")";
      EXPECT_LE(UlpsApart(tubrix::Hypot(x, y), std::hypot(x, y)), kMostUlps)
          << "hypot(" << x << ", " << y << ")";
    }
  }
}

// Zeros keep their sign, the infinities and NaN give what the C library
// gives, and nothing overflows on the way.
TEST(PortableMath, SpecialArgumentsGiveTheCLibrarysResults) {
  for (double x : {0.0, -0.0}) {
    EXPECT_EQ(std::signbit(tubrix::Sin(x)), std::signbit(x));
    EXPECT_EQ(std::signbit(tubrix::Tan(x)), std::signbit(x));
    EXPECT_EQ(std::signbit(tubrix::Atan(x)), std::signbit(x));
    EXPECT_EQ(std::signbit(tubrix::Asin(x)), std::signbit(x));
    EXPECT_EQ(tubrix::Cos(x), 1.0);
  }
  for (double x : {kInf, -kInf, kNaN}) {
    EXPECT_TRUE(std::isnan(tubrix::Sin(x)));
    EXPECT_TRUE(std::isnan(tubrix::Cos(x)));
    EXPECT_TRUE(std::isnan(tubrix::Tan(x)));
  }
  EXPECT_TRUE(std::isnan(tubrix::Asin(1.0000000000000002)));
  EXPECT_TRUE(std::isnan(tubrix::Asin(kNaN)));
  EXPECT_EQ(tubrix::Atan(kInf), std::atan(kInf));
  EXPECT_EQ(tubrix::Atan(-kInf), std::atan(-kInf));
  for (double y : {0.0, -0.0, 1.0, -1.0, kInf, -kInf}) {
    for (double x : {0.0, -0.0, 1.0, -1.0, kInf, -kInf}) {
      const double want = std::atan2(y, x);
      EXPECT_LE(UlpsApart(tubrix::Atan2(y, x), want), 1) << "atan2(" << y << ", " << x << ")";
      EXPECT_EQ(std::signbit(tubrix::Atan2(y, x)), std::signbit(want));
    }
  }
  EXPECT_EQ(tubrix::Hypot(kInf, kNaN), kInf);
  EXPECT_EQ(tubrix::Hypot(kNaN, -kInf), kInf);
  EXPECT_TRUE(std::isnan(tubrix::Hypot(kNaN, 1.0)));
  EXPECT_EQ(tubrix::Hypot(1e300, 1e300), std::hypot(1e300, 1e300));
  EXPECT_EQ(tubrix::Hypot(3e-320, 4e-320), std::hypot(3e-320, 4e-320));
  EXPECT_EQ(tubrix::Hypot(3.0, 4.0), 5.0);
}

// Past 2^20 pi/2 the reduction is no longer exact: the result is still a
// sine (within [-1, 1]) and the same on every machine; past 2^50 it is NaN.
TEST(PortableMath, HugeAnglesStayBoundedThenBecomeNaN) {
  for (double x : {1e7, 1e10, 1e14, -1e15}) {
    EXPECT_LE(std::fabs(tubrix::Sin(x)), 1.0) << x;
    EXPECT_LE(std::fabs(tubrix::Cos(x)), 1.0) << x;
    EXPECT_NEAR(tubrix::Sin(x), std::sin(x), 1e-6 * std::fabs(x) * 1e-9 + 1e-9) << x;
  }
  EXPECT_TRUE(std::isnan(tubrix::Sin(1e16)));
  EXPECT_TRUE(std::isnan(tubrix::Cos(-1e300)));
}

}  // namespace
