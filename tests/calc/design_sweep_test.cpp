// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/design_sweep.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "calc/compute_chamber.h"

namespace {

std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

SweepRange Range(const char* input, double from, double to, double step) {
  return {FindDesignInput(input), from, to, step};
}

struct RangeCase {
  const char* name;
  double from, to, step;
  std::size_t count;
  double last;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class SweepRangeCount : public testing::TestWithParam<RangeCase> {};

// How many values a range has and where it ends.
TEST_P(SweepRangeCount, EndsAtTheLastValueNotPastTo) {
  const RangeCase& c = GetParam();
  std::vector<double> values;
  ASSERT_EQ(SweepValues(Range("rpm", c.from, c.to, c.step), values), std::nullopt);
  ASSERT_EQ(values.size(), c.count);
  EXPECT_EQ(Bits(values.front()), Bits(c.from));
  EXPECT_EQ(Bits(values.back()), Bits(c.last)) << values.back();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SweepRangeCount,
    testing::Values(RangeCase{"RpmByQuarterThousands", 8000, 13000, 250, 21, 13000},
                    RangeCase{"StepsStopShortOfTo", 8000, 13000, 300, 17, 12800},
                    // 0 + 3 * 0.1 is 0.30000000000000004: it reaches 0.3.
                    RangeCase{"RoundingJustPastTo", 0, 0.3, 0.1, 4, 0.3},
                    // 0.7 / 0.1 is 6.999999999999999: the 8th value still reaches it.
                    RangeCase{"RoundingJustShortOfTo", 0, 0.7, 0.1, 8, 0.7},
                    RangeCase{"Downwards", 13000, 8000, -1000, 6, 8000},
                    RangeCase{"OneValue", 9800, 9800, 5, 1, 9800},
                    RangeCase{"OneValueNegativeStep", 9800, 9800, -5, 1, 9800},
                    RangeCase{"StepLongerThanTheRange", 1, 2, 5, 1, 1},
                    RangeCase{"MostValues", 1, 10000, 1, 10000, 10000},
                    // FROM equal to TO is one value, whatever the step.
                    RangeCase{"OneValueStepTooSmallToMatter", 27, 27, 1e-30, 1, 27},
                    RangeCase{"OneValueOnceTakenForZero", 27, 27, 1e-20, 1, 27},
                    RangeCase{"OneHugeValueTinyStep", 1e20, 1e20, 1e-10, 1, 1e20},
                    RangeCase{"OneValueTinyStepDown", 9800, 9800, -1e-300, 1, 9800},
                    RangeCase{"OneValueOnceTenRows", 10000, 10000, 1e-13, 1, 10000},
                    RangeCase{"OneValueOnceThousandsOfRows", 1e10, 1e10, 1e-10, 1, 1e10},
                    RangeCase{"OneValueHugeUnitStep", 1e70, 1e70, 1, 1, 1e70},
                    RangeCase{"HugeValuesLargeEnoughStep", 1e15, 1.0000000001e15, 20000, 6,
                              1.0000000001e15},
                    RangeCase{"ThousandthsFromZero", 0, 0.003, 0.001, 4, 0.003}),
    [](const auto& param) { return std::string(param.param.name); });

// Value i is from + i * step, rounded twice, not a running sum whose errors
// pile up.
TEST(SweepValues, EachValueIsFromPlusITimesStep) {
  std::vector<double> values;
  ASSERT_EQ(SweepValues(Range("power", 0.1, 1000, 0.1), values), std::nullopt);
  ASSERT_EQ(values.size(), 10000u);
  double sum = 0.1;
  bool sumDrifted = false;
  for (std::size_t i = 0; i + 1 < values.size(); ++i) {
    EXPECT_EQ(Bits(values[i]), Bits(0.1 + static_cast<double>(i) * 0.1)) << i;
    sumDrifted = sumDrifted || Bits(sum) != Bits(values[i]);
    sum += 0.1;
  }
  EXPECT_TRUE(sumDrifted) << "the case should tell a sum from a product";
  EXPECT_EQ(values.back(), 1000.0);
}

struct RefusedRange {
  const char* name;
  double from, to, step;
  const char* message;
};

void PrintTo(const RefusedRange& c, std::ostream* os) { *os << c.name; }

class SweepRangeRefused : public testing::TestWithParam<RefusedRange> {};

TEST_P(SweepRangeRefused, SaysWhy) {
  const RefusedRange& c = GetParam();
  std::vector<double> values{1.0};
  EXPECT_EQ(SweepValues(Range("rpm", c.from, c.to, c.step), values), c.message);
  EXPECT_TRUE(values.empty());
}

constexpr const char* kNotFinite =
    "the first value, the last value and the step must be finite numbers";
constexpr const char* kTooMany = "the range has more than 10000 values; take a larger step";

INSTANTIATE_TEST_SUITE_P(
    Cases, SweepRangeRefused,
    testing::Values(RefusedRange{"ZeroStep", 1, 2, 0, "the step must not be 0"},
                    RefusedRange{"ZeroStepOneValue", 1, 1, 0, "the step must not be 0"},
                    RefusedRange{"WrongWayUp", 13000, 8000, 250,
                                 "a step of 250 does not lead from 13000 to 8000"},
                    RefusedRange{"WrongWayDown", 8000, 13000, -250,
                                 "a step of -250 does not lead from 8000 to 13000"},
                    RefusedRange{"NaNStep", 1, 2, kNaN, kNotFinite},
                    RefusedRange{"InfiniteTo", 1, kInf, 1, kNotFinite},
                    RefusedRange{"NaNFrom", kNaN, 2, 1, kNotFinite},
                    RefusedRange{"OneTooMany", 0, 10000, 1, kTooMany},
                    RefusedRange{"TinyStep", 0, 1, 1e-300, kTooMany},
                    RefusedRange{"SpanOverflows", -1e308, 1e308, 1e300, kTooMany},
                    RefusedRange{"StepTooSmallToChangeFrom", 10000, 10001, 1e-13,
                                 "a step of 1e-13 is too small to change 10000; take a larger "
                                 "step"},
                    RefusedRange{"StepTooSmallToChangeHugeFrom", 1e20, 2e20, 1e-10,
                                 "a step of 1e-10 is too small to change 1e+20; take a larger "
                                 "step"},
                    RefusedRange{"StepTooSmallDownwards", 9800, 9700, -1e-300,
                                 "a step of -1e-300 is too small to change 9800; take a larger "
                                 "step"},
                    // 1 - 2^-53 + 7e-17 moves, but near 1 the values' roundings
                    // differ: two of them are the same double.
                    RefusedRange{"ValuesAlikePastAPowerOfTwo", 0.99999999999999989, 1.000000000000001,
                                 7e-17,
                                 "a step of 7e-17 is too small to change every value "
                                 "(1 comes twice); take a larger step"}),
    [](const auto& param) { return std::string(param.param.name); });

// Every double a design holds, for comparing two designs bit for bit.
std::vector<double> Figures(const ChamberDesign& d) {
  return {d.displacement, d.exhaustDuration, d.portHeight, d.portWidth, d.exhaustInCylinder,
          d.power,        d.rpm,             d.hornCoefficient, d.bmep, d.waveSpeed,
          d.tunedLength,  d.D0,              d.D1, d.D2, d.D3, d.D4, d.D5, d.D6, d.D7,
          d.L01,          d.L12,             d.L23, d.L34, d.L45, d.L56, d.L67};
}

// A swept design is the design computed alone with the same inputs, and a
// value outside the domain is a point of its own with the refusal, not the
// end of the sweep.
TEST(ComputeSweep, PointsAreSingleDesignsAndRefusalsStayInPlace) {
  ChamberDesign base;
  base.power = 30.0;
  const std::vector<double> values{-5.0, 0.0, 0.5, 12.0, 27.0, 200.0};
  const std::vector<SweepPoint> points =
      ComputeSweep(base, *FindDesignInput("portWidth"), values);
  ASSERT_EQ(points.size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    ChamberDesign alone = base;
    alone.portWidth = values[i];
    if (values[i] <= 0.0) {
      EXPECT_EQ(points[i].refusal, "Exhaust port width must be a number greater than 0.");
      EXPECT_EQ(points[i].design.portWidth, values[i]);
      continue;
    }
    ASSERT_EQ(points[i].refusal, std::nullopt);
    ComputeChamber(alone);
    const std::vector<double> expected = Figures(alone);
    const std::vector<double> swept = Figures(points[i].design);
    for (std::size_t f = 0; f < expected.size(); ++f) {
      EXPECT_EQ(Bits(swept[f]), Bits(expected[f])) << "value " << values[i] << ", figure " << f;
    }
  }
}

TEST(ValidateFixedInputs, ChecksAllButTheSweptInput) {
  ChamberDesign base;
  base.rpm = -1.0;
  EXPECT_EQ(ValidateFixedInputs(base, *FindDesignInput("rpm")), std::nullopt);
  EXPECT_EQ(ValidateFixedInputs(base, *FindDesignInput("power")),
            "Engine RPM must be a number greater than 0.");
}

}  // namespace

// Where the desktop's sweep starts: about 20 round steps over 80 % to
// 120 % of the design's value, whatever its sign; -10 to 10 about 0.
TEST(DefaultSweepRange, AroundTheDesignsOwnValue) {
  struct Case {
    const char* input;
    double value;
    double from, to, step;
  };
  const Case cases[] = {
      {"rpm", 9800.0, 7800.0, 11800.0, 200.0},
      {"displacement", 124.9, 97.5, 150.0, 2.5},
      {"exhaust-in-cylinder", -50.0, -60.0, -40.0, 1.0},
      {"exhaust-in-cylinder", 0.0, -10.0, 10.0, 1.0},
      {"horn-coefficient", 1.6, 1.25, 1.95, 0.05},
  };
  for (const Case& c : cases) {
    ChamberDesign design;
    const DesignInput& input = *FindDesignInput(c.input);
    design.*input.member = c.value;
    const SweepRange range = DefaultSweepRange(design, input);
    SCOPED_TRACE(std::string(c.input) + " " + std::to_string(c.value));
    EXPECT_EQ(range.input, &input);
    // Exactly the figures a person writes, so that the fields show them.
    EXPECT_EQ(range.from, c.from);
    EXPECT_EQ(range.to, c.to);
    EXPECT_EQ(range.step, c.step);
    std::vector<double> values;
    EXPECT_EQ(SweepValues(range, values), std::nullopt);
    EXPECT_GE(values.size(), 11u);
    EXPECT_LE(values.size(), 41u);
  }
}

// More than half of the values without a design is refused; half is not.
TEST(MostlyOutsideDomain, CountsTheValuesWithoutADesign) {
  const ChamberDesign base;
  const DesignInput& displacement = *FindDesignInput("displacement");
  EXPECT_EQ(MostlyOutsideDomain(base, displacement, {-1.0, 0.0, 10.0, 20.0}), std::nullopt);
  EXPECT_EQ(MostlyOutsideDomain(base, displacement, {-1.0, 0.0, 10.0}),
            "2 of the 3 values lie outside the model's domain and would give no design "
            "(Displacement must be a number greater than 0.); choose a range where the design "
            "can be computed");
  EXPECT_EQ(MostlyOutsideDomain(base, *FindDesignInput("power"), {-10.0, 0.0, 10.0}),
            std::nullopt);
}
