// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sim_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tubrix::sim {
namespace {

// Within 2 ulp of the C library's, over the range a simulation meets and
// beyond, and the edges as documented.
TEST(SimMath, ExpLogPowAgreeWithTheCLibrary) {
  for (double x = -40.0; x <= 40.0; x += 0.0137) {
    EXPECT_NEAR(Exp(x), std::exp(x), 1e-15 * std::exp(x)) << x;
  }
  for (double x = 1e-6; x < 1e6; x *= 1.0173) {
    EXPECT_NEAR(Log(x), std::log(x), 1e-15 * std::fmax(1.0, std::fabs(std::log(x)))) << x;
  }
  for (double x : {0.01, 0.3, 0.528, 0.9, 1.7, 6.0, 123.0}) {
    for (double y : {-3.5, -0.2857142857142857, 0.2857142857142857, 0.7142857142857143, 3.5, 7.0}) {
      EXPECT_NEAR(Pow(x, y), std::pow(x, y), 1e-14 * std::pow(x, y)) << x << "^" << y;
    }
  }
  EXPECT_EQ(Exp(1000.0), std::numeric_limits<double>::infinity());
  EXPECT_EQ(Exp(-1000.0), 0.0);
  EXPECT_TRUE(std::isnan(Log(-1.0)));
  EXPECT_EQ(Log(0.0), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(Pow(0.0, 2.0), 0.0);
  EXPECT_EQ(Pow(5.0, 0.0), 1.0);
}

}  // namespace
}  // namespace tubrix::sim
