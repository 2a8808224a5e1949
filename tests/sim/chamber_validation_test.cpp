// SPDX-License-Identifier: GPL-3.0-or-later
// The chamber itself against its empirical sizing: for designs inside the
// model's range, the plugging pulse's peak reaches the port at its closing
// at the speed the design was sized for, and the speed at which it meets
// the closing lies near that speed. The suite runs three designs over five
// speeds; TUBRIX_SIM_LONG=1 runs five designs over thirteen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "calc/compute_chamber.h"
#include "calc/design_findings.h"
#include "sim/speed_sweep.h"

namespace tubrix::sim {
namespace {

struct Engine {
  const char* name;
  double displacement;
  double exhaustDuration;
  double portWidth;
  double portHeight;
  double exhaustInCylinder;
  double power;
  double rpm;
};

constexpr Engine kEngines[] = {
    {"80 cc racing", 79.5, 188.0, 30.0, 20.0, 45.0, 22.0, 12500.0},
    {"125 cc (the default)", 124.9, 180.8, 35.0, 25.0, 52.0, 27.0, 9800.0},
    {"250 cc racing", 249.0, 195.0, 50.0, 30.0, 60.0, 55.0, 11500.0},
    {"300 cc enduro", 293.0, 185.0, 44.0, 32.0, 60.0, 50.0, 8500.0},
    {"100 cc kart", 99.5, 192.0, 34.0, 22.0, 48.0, 28.0, 12000.0},
};

TEST(ChamberValidation, PluggingPulseMeetsTheClosingAtTheDesignSpeed) {
  const bool full = std::getenv("TUBRIX_SIM_LONG") != nullptr;
  const std::size_t designs = full ? std::size(kEngines) : 3;
  const int half = full ? 6 : 2;
  const double step = full ? 0.05 : 0.1;
  std::printf("%-22s %8s %10s %12s %10s\n", "design", "rpm", "plug-EC", "meets (rpm)",
              "best (rpm)");
  for (std::size_t i = 0; i < designs; ++i) {
    const Engine& e = kEngines[i];
    SCOPED_TRACE(e.name);
    ChamberDesign d;
    d.displacement = e.displacement;
    d.exhaustDuration = e.exhaustDuration;
    d.portWidth = e.portWidth;
    d.portHeight = e.portHeight;
    d.exhaustInCylinder = e.exhaustInCylinder;
    d.power = e.power;
    d.rpm = e.rpm;
    ComputeChamber(d);
    ASSERT_TRUE(FindDesignProblems(d).empty());
    std::vector<double> speeds;
    for (int k = -half; k <= half; ++k) speeds.push_back(e.rpm * (1.0 + step * k));
    const SpeedSweep sweep = SweepSpeeds(d, ResolveEngine(d, EngineModel{}), speeds);
    ASSERT_EQ(sweep.error, "");
    const SimulationResult& design = sweep.points[half];
    const double lag = design.plugAngle - design.exhaustCloses;
    std::printf("%-22s %8.0f %10.1f %7.0f (%+3.0f %%) %6.0f (%+3.0f %%)\n", e.name, e.rpm, lag,
                sweep.plugMeetsClosingRpm, 100.0 * (sweep.plugMeetsClosingRpm / e.rpm - 1.0),
                sweep.bestRpm, 100.0 * (sweep.bestRpm / e.rpm - 1.0));
    EXPECT_LE(std::fabs(lag), 5.0);
    EXPECT_NEAR(sweep.plugMeetsClosingRpm, e.rpm, 0.08 * e.rpm);
  }
}

}  // namespace
}  // namespace tubrix::sim
