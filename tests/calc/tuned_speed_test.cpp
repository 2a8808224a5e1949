// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/tuned_speed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "calc/compute_chamber.h"

namespace {

double LengthAt(ChamberDesign design, double rpm) {
  design.rpm = rpm;
  ComputeChamber(design);
  return design.TunedLengthToBaffleMiddle();
}

// The speed is the answer to the last bit: the length there is the one
// asked, to within a unit in the last place, or else the neighbouring speed
// towards the asked length already overshoots it by at least as much.
void ExpectSolved(const ChamberDesign& design, double asked) {
  const TunedSpeed solved = SolveTunedSpeed(design, asked);
  ASSERT_TRUE(solved.rpm) << solved.refusal;
  const double rpm = *solved.rpm;
  EXPECT_GE(rpm, kLowestTunedSpeed);
  EXPECT_LE(rpm, kHighestTunedSpeed);
  const double length = LengthAt(design, rpm);
  const double ulp = std::nextafter(asked, HUGE_VAL) - asked;
  if (std::fabs(length - asked) <= ulp) return;
  // Longer than asked: a faster speed shortens it, and must pass the length.
  const double neighbour = std::nextafter(rpm, length > asked ? HUGE_VAL : 0.0);
  const double other = LengthAt(design, neighbour);
  EXPECT_TRUE(length > asked ? other < asked : other > asked)
      << "rpm " << rpm << " gives " << length << ", its neighbour " << other;
  EXPECT_LE(std::fabs(length - asked), std::fabs(other - asked));
}

struct SolveCase {
  const char* name;
  double power;
  double displacement;
  double asked;  // mm
};

void PrintTo(const SolveCase& c, std::ostream* os) { *os << c.name; }

class TunedSpeedSolves : public testing::TestWithParam<SolveCase> {};

TEST_P(TunedSpeedSolves, SpeedPutBackGivesTheLength) {
  const SolveCase& c = GetParam();
  ChamberDesign design;
  design.power = c.power;
  design.displacement = c.displacement;
  ExpectSolved(design, c.asked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TunedSpeedSolves,
    testing::Values(SolveCase{"DefaultLength", 27, 124.9, 796.6998276113269},
                    SolveCase{"RoundMillimetres", 27, 124.9, 800},
                    SolveCase{"ShortPipe", 27, 124.9, 450.25},
                    SolveCase{"LongPipe", 27, 124.9, 2345.678},
                    SolveCase{"TinyPower", 1e-6, 124.9, 1000},
                    SolveCase{"BigEngine", 60, 500, 1200},
                    SolveCase{"ThirdOfAMillimetre", 27, 124.9, 1.0 / 3.0 + 900}),
    [](const auto& param) { return std::string(param.param.name); });

// Every default-design length from 9800 rpm back to a speed that gives it.
TEST(TunedSpeed, LengthOfAComputedDesignGivesItsSpeedBack) {
  for (const double rpm : {100.0, 2500.5, 9800.0, 12345.678, 100000.0}) {
    const ChamberDesign design;
    const double length = LengthAt(design, rpm);
    const TunedSpeed solved = SolveTunedSpeed(design, length);
    ASSERT_TRUE(solved.rpm) << rpm << ": " << solved.refusal;
    EXPECT_EQ(LengthAt(design, *solved.rpm), length) << rpm;
    EXPECT_NEAR(*solved.rpm, rpm, rpm * 1e-14);
  }
}

// The speeds at the ends of the range and the length that overflows below
// them.
TEST(TunedSpeed, OverflowingLengthAtLowSpeedsCountsAsLong) {
  ChamberDesign design;
  design.displacement = 1.0;  // the temperature overflows below about 1000 rpm
  ASSERT_TRUE(std::isnan(LengthAt(design, 500.0)));
  ExpectSolved(design, 5000);
}

struct RefusedCase {
  const char* name;
  double power;
  double rpm;
  double asked;
  const char* message;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class TunedSpeedRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(TunedSpeedRefused, SaysWhy) {
  const RefusedCase& c = GetParam();
  ChamberDesign design;
  design.power = c.power;
  design.rpm = c.rpm;
  const TunedSpeed solved = SolveTunedSpeed(design, c.asked);
  EXPECT_FALSE(solved.rpm);
  EXPECT_EQ(solved.refusal, c.message);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr const char* kNoPower =
    "Desired power must be a number greater than 0 to find the speed for a tuned length.";
constexpr const char* kBadLength = "The tuned length must be a number greater than 0.";

INSTANTIATE_TEST_SUITE_P(
    Cases, TunedSpeedRefused,
    testing::Values(
        RefusedCase{"ZeroPower", 0, 9800, 800, kNoPower},
        RefusedCase{"NegativePower", -27, 9800, 800, kNoPower},
        RefusedCase{"NaNPower", kNaN, 9800, 800, "Desired power must be a finite number."},
        RefusedCase{"ZeroLength", 27, 9800, 0, kBadLength},
        RefusedCase{"NegativeLength", 27, 9800, -800, kBadLength},
        RefusedCase{"NaNLength", 27, 9800, kNaN, kBadLength},
        RefusedCase{"InfiniteLength", 27, 9800, HUGE_VAL, kBadLength},
        // The speed given is replaced by the one found, whatever it was.
        RefusedCase{"SpeedGivenIsIgnored", 0, -1, 800, kNoPower},
        RefusedCase{"TooShort", 27, 9800, 5,
                    "No engine speed from 100 to 100000 rpm gives a tuned length of 5 mm: at "
                    "these inputs it runs from 1.555e+17 mm at 100 rpm to 60 mm at 100000 "
                    "rpm."},
        // Figures that tell the length from the end of the range it misses.
        RefusedCase{"JustShorterThanTheShortest", 27, 9800, 59.999826332979965,
                    "No engine speed from 100 to 100000 rpm gives a tuned length of "
                    "59.99982633297996 mm: at these inputs it runs from 1.555e+17 mm at 100 "
                    "rpm to 59.99982633297997 mm at 100000 rpm."},
        RefusedCase{"TooLong", 27, 9800, 1e18,
                    "No engine speed from 100 to 100000 rpm gives a tuned length of 1e+18 mm: "
                    "at these inputs it runs from 1.555e+17 mm at 100 rpm to 60 mm at 100000 "
                    "rpm."}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
