// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/engine_model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/compute_chamber.h"

namespace tubrix::sim {
namespace {

ChamberDesign Computed() {
  ChamberDesign d;
  ComputeChamber(d);
  return d;
}

// The defaults of the default design, each from its documented source.
TEST(EngineModel, DefaultsComeFromTheDesign) {
  const ChamberDesign d = Computed();
  const EngineModel m = ResolveEngine(d, EngineModel{});
  EXPECT_DOUBLE_EQ(m.bore, m.stroke);
  EXPECT_NEAR(3.14159265358979 / 4.0 * m.bore * m.bore * m.stroke, 124900.0, 1e-6);
  EXPECT_DOUBLE_EQ(m.rodLength, 2.0 * m.stroke);
  EXPECT_DOUBLE_EQ(m.transferDuration, 130.8);
  EXPECT_NEAR(m.releasePressure, 1.01325 + 0.5 * d.bmep, 1e-12);
  EXPECT_NEAR(d.waveSpeed, std::sqrt(1.4 * 287.0 * m.exhaustTemperature), 1e-9);
  EXPECT_NEAR(m.releaseTemperature,
              m.exhaustTemperature * std::pow(m.releasePressure / 1.01325, 0.4 / 1.4), 1e-9);
  EXPECT_DOUBLE_EQ(m.wallTemperature, m.exhaustTemperature);
  EXPECT_DOUBLE_EQ(m.deliveryPressure, 1.2 * 1.01325);
  EXPECT_EQ(CheckEngine(m), "");
}

// A figure set keeps its value and the ones derived from it follow it.
TEST(EngineModel, GivenFiguresWinAndDerivedOnesFollow) {
  EngineModel given;
  given.bore = 56.0;
  given.releasePressure = 5.0;
  given.ambientPressure = 0.9;
  const EngineModel m = ResolveEngine(Computed(), given);
  EXPECT_DOUBLE_EQ(m.bore, 56.0);
  EXPECT_NEAR(3.14159265358979 / 4.0 * 56.0 * 56.0 * m.stroke, 124900.0, 1e-6);
  EXPECT_DOUBLE_EQ(m.releasePressure, 5.0);
  EXPECT_DOUBLE_EQ(m.deliveryPressure, 1.08);
  EXPECT_NEAR(m.releaseTemperature, m.exhaustTemperature * std::pow(5.0 / 0.9, 0.4 / 1.4), 1e-9);
}

struct Refusal {
  const char* name;
  double value;
  const char* message;
};

// Every bound as the table sets it, named in one line.
TEST(EngineModel, RefusesValuesOutOfRange) {
  const Refusal cases[] = {
      {"cfl", 1.5, "cfl 1.5 is out of range: above 1"},
      {"cfl", 0.0, "cfl 0 is out of range: at or below 0"},
      {"release-pressure", -1.0, "release-pressure -1 bar is out of range: at or below 0"},
      {"ambient-pressure", 0.0, "ambient-pressure 0 bar is out of range: at or below 0"},
      {"gamma", 1.0, "gamma 1 is out of range: at or below 1"},
      {"friction-factor", 0.0, ""},
      {"friction-factor", -0.001, "friction-factor -0.001 is out of range: below 0"},
      {"bore", NAN, "bore nan is not a finite number"},
      {"stroke", INFINITY, "stroke inf is not a finite number"},
      {"max-cycles", 2.5, "max-cycles 2.5 is not a whole number"},
      {"cell-length", 1e9, "cell-length 1e+09 mm is out of range: above 100000"},
  };
  for (const Refusal& c : cases) {
    const EngineParameter* row = FindEngineParameter(c.name);
    ASSERT_NE(row, nullptr) << c.name;
    EXPECT_EQ(CheckEngineValue(*row, c.value), c.message) << c.name;
  }
  EXPECT_EQ(FindEngineParameter("no-such"), nullptr);
  EngineModel m = ResolveEngine(Computed(), EngineModel{});
  m.rodLength = 20.0;
  EXPECT_EQ(CheckEngine(m), "rod-length must be more than half the stroke");
}

}  // namespace
}  // namespace tubrix::sim
