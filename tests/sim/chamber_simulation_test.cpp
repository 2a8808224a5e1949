// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/chamber_simulation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/compute_chamber.h"
#include "sim/chamber_pipe.h"
#include "sim/speed_sweep.h"

namespace tubrix::sim {
namespace {

ChamberDesign Computed() {
  ChamberDesign d;
  ComputeChamber(d);
  return d;
}

// The pipe is the design's, section by section, from the port.
TEST(ChamberPipe, SectionsAreTheDesigns) {
  const ChamberDesign d = Computed();
  const std::vector<DuctSection> s = ChamberSections(d);
  ASSERT_EQ(s.size(), 8u);
  EXPECT_DOUBLE_EQ(s[0].length, 0.052);
  EXPECT_DOUBLE_EQ(s[0].outletDiameter, d.D0 / 1000.0);
  EXPECT_DOUBLE_EQ(s[6].inletDiameter, d.D5 / 1000.0);
  EXPECT_DOUBLE_EQ(s[7].length, d.L67 / 1000.0);
  double total = 0.0;
  for (const DuctSection& x : s) total += x.length;
  EXPECT_NEAR(total, (d.TotalLength() + d.exhaustInCylinder) / 1000.0, 1e-12);
  ChamberDesign shortHeader = d;
  shortHeader.L01 = -12.5;
  EXPECT_EQ(CheckChamberSections(shortHeader),
            "header: length -12.5 mm is not a finite number > 0");
}

// One run at the design's speed converges, with the port's waves in the
// order the chamber makes them: the blowdown pulse, the diffuser's suction
// below the ambient pressure, the baffle cone's plugging pulse above it,
// and mass figures inside their physical bounds.
TEST(ChamberSimulation, DesignSpeedConvergesWithTheChambersWaves) {
  const ChamberDesign d = Computed();
  const SimulationResult r = SimulateChamber(d, ResolveEngine(d, EngineModel{}), d.rpm);
  ASSERT_EQ(r.error, "");
  EXPECT_LT(r.cycleChange, 0.5);
  EXPECT_LE(r.cycles, 40);
  EXPECT_DOUBLE_EQ(r.exhaustOpens, 89.6);
  EXPECT_DOUBLE_EQ(r.exhaustCloses, 270.4);
  EXPECT_LT(r.blowdownAngle, r.suctionAngle);
  EXPECT_LT(r.suctionAngle, r.plugAngle);
  // Each wave's front reaches the port before its extreme does.
  EXPECT_LT(r.blowdownAngle, r.suctionArrival);
  EXPECT_LE(r.suctionArrival, r.suctionAngle);
  EXPECT_LT(r.suctionAngle, r.plugArrival);
  EXPECT_LE(r.plugArrival, r.plugAngle);
  EXPECT_GT(r.blowdownPressure, 1.3);
  EXPECT_LT(r.suctionPressure, 0.95);
  EXPECT_GT(r.plugPressure, 1.2);
  // The empirical sizing puts the plugging pulse on the port's closing.
  EXPECT_NEAR(r.plugAngle, r.exhaustCloses, 15.0);
  EXPECT_GT(r.trappingEfficiency, 0.0);
  EXPECT_LE(r.trappingEfficiency, 1.0);
  EXPECT_GT(r.deliveryRatio, 0.3);
  EXPECT_NEAR(r.chargingEfficiency, r.deliveryRatio * r.trappingEfficiency, 1e-12);
  EXPECT_LE(r.scavengingEfficiency, 1.0);
  // The cylinder blows down from the release pressure towards the pipe's.
  EXPECT_NEAR(r.cylinderPressure[0], 1.01325 + 0.5 * d.bmep, 0.3);
  EXPECT_TRUE(std::isnan(r.cylinderPressure[359]));
}

// The waves take the same time whatever the speed, so at a higher speed
// they reach the port more crank degrees after it opens; a sweep finds the
// speed at which the plugging pulse meets the closing between those that
// straddle it.
TEST(SpeedSweep, PlugMovesLaterWithSpeedAndMeetsTheClosing) {
  const ChamberDesign d = Computed();
  const SpeedSweep sweep =
      SweepSpeeds(d, ResolveEngine(d, EngineModel{}), {8500.0, 9800.0, 11000.0});
  ASSERT_EQ(sweep.error, "");
  ASSERT_EQ(sweep.points.size(), 3u);
  EXPECT_LT(sweep.points[0].plugAngle, sweep.points[1].plugAngle);
  EXPECT_LT(sweep.points[1].plugAngle, sweep.points[2].plugAngle);
  EXPECT_GT(sweep.plugMeetsClosingRpm, 8500.0);
  EXPECT_LT(sweep.plugMeetsClosingRpm, 11000.0);
  EXPECT_LE(sweep.bandFrom, sweep.bestRpm);
  EXPECT_GE(sweep.bandTo, sweep.bestRpm);
}

// A run that cannot converge in the cycles allowed, or breaks down, says so
// and where, and gives no figures as results.
TEST(ChamberSimulation, FailuresSayWhereAndWhen) {
  const ChamberDesign d = Computed();
  EngineModel m = ResolveEngine(d, EngineModel{});
  m.maxCycles = 2;
  SimulationResult r = SimulateChamber(d, m, d.rpm);
  EXPECT_EQ(
      r.error.rfind(
          "the simulation did not converge in 2 cycles: the port pressure still changes by ", 0),
      0u)
      << r.error;
  m = ResolveEngine(d, EngineModel{});
  m.cellLength = 0.1;
  r = SimulateChamber(d, m, d.rpm);
  EXPECT_EQ(r.error,
            "the pipe would take 11227 cells of 0.1 mm; at most 4000 (a longer cell-length)");
  r = SimulateChamber(d, ResolveEngine(d, EngineModel{}), 1.0);
  EXPECT_EQ(
      r.error,
      "a cycle would take more than 500000 time steps: a higher speed or a longer cell-length");
  m = ResolveEngine(d, EngineModel{});
  m.releasePressure = 1e4;
  m.cfl = 1.0;
  r = SimulateChamber(d, m, d.rpm);
  EXPECT_EQ(r.error,
            "the simulation broke down (NaN or a pressure at or below 0) 10 mm from the port, in "
            "cycle 1 at 90.6 "
            "degrees after TDC");
}

}  // namespace
}  // namespace tubrix::sim
