// SPDX-License-Identifier: GPL-3.0-or-later
// The scheme against exact solutions: Sod's shock tube, a smooth wave's
// order of convergence, conservation in a closed pipe, still gas in a cone,
// and steady flow through a nozzle (isentropic) and a rough pipe (Fanno).
#include "sim/pipe_flow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "exact_riemann.h"

namespace tubrix::sim {
namespace {

constexpr double kPi = 3.14159265358979323846;

PipeFlow Straight(double length, int cells, const PipeEnd& inlet, const PipeEnd& outlet,
                  const WallModel& wall = {}, double diameter = 0.05) {
  PipeFlow flow(Gas{}, DuctGrid({{length, diameter, diameter}}, cells), wall, 0.8);
  flow.SetInlet(inlet);
  flow.SetOutlet(outlet);
  return flow;
}

void RunTo(PipeFlow& flow, double end) {
  while (flow.Time() < end) {
    const double dt = std::min(flow.StableStep(), end - flow.Time());
    ASSERT_TRUE(flow.Advance(dt)) << "broke down at cell " << flow.BadCell();
  }
}

double Order(double coarse, double fine) { return std::log2(coarse / fine); }

struct SodErrors {
  double density = 0.0;
  double velocity = 0.0;
  double pressure = 0.0;
  double fan = 0.0;  // density, inside the rarefaction only
};

SodErrors SodL1(int cells) {
  const PipeEnd open{EndKind::kTransmissive, 0.0, 0.0, 0.0};
  PipeFlow flow = Straight(1.0, cells, open, open);
  for (int i = 0; i < cells; ++i) {
    const bool left = flow.Grid().CellCentre(i) < 0.5;
    flow.SetState(i, left ? Primitive{1.0, 0.0, 1.0, 0.0} : Primitive{0.125, 0.0, 0.1, 0.0});
  }
  const double t = 0.2;
  RunTo(flow, t);
  const test::ExactRiemann exact(1.4, {1.0, 0.0, 1.0}, {0.125, 0.0, 0.1});
  // The fan spans x/t from -a_L to u* - a*; leave 0.05 at either corner.
  const double head = 0.5 - std::sqrt(1.4) * t + 0.05;
  const double aStar = std::sqrt(1.4) * std::pow(exact.StarPressure(), 0.4 / 2.8);
  const double tail = 0.5 + (exact.StarVelocity() - aStar) * t - 0.05;
  SodErrors e;
  const double dx = 1.0 / cells;
  for (int i = 0; i < cells; ++i) {
    const double x = flow.Grid().CellCentre(i);
    const test::GasState s = exact.Sample((x - 0.5) / t);
    const Primitive w = flow.State(i);
    e.density += std::fabs(w.rho - s.rho) * dx;
    e.velocity += std::fabs(w.u - s.u) * dx;
    e.pressure += std::fabs(w.p - s.p) * dx;
    if (x > head && x < tail) e.fan += std::fabs(w.rho - s.rho) * dx;
  }
  return e;
}

// Sod's problem on 100, 200, 400 and 800 cells: the L1 error of every
// variable falls about as fast as the grid is refined across the whole tube
// (first order, the shock's and the contact's smearing). Inside the
// rarefaction it falls at first order too: the fan starts from the initial
// discontinuity, whose O(dx) error it carries along its characteristics
// (the smooth wave below shows the second order).
TEST(PipeFlowSod, ErrorFallsAtTheSchemesOrder) {
  std::vector<SodErrors> errors;
  for (int cells : {100, 200, 400, 800}) errors.push_back(SodL1(cells));
  EXPECT_LT(errors[0].density, 0.02);
  for (std::size_t i = 1; i < errors.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(Order(errors[i - 1].density, errors[i].density), 0.6);
    EXPECT_GT(Order(errors[i - 1].velocity, errors[i].velocity), 0.8);
    EXPECT_GT(Order(errors[i - 1].pressure, errors[i].pressure), 0.8);
  }
  EXPECT_GT(Order(errors[0].fan, errors[3].fan) / 3.0, 0.9);
  for (const SodErrors& e : errors) {
    std::printf("L1 density %.3e velocity %.3e pressure %.3e fan %.3e\n", e.density, e.velocity,
                e.pressure, e.fan);
  }
}

// A smooth entropy wave carried by a uniform stream: the scheme's second
// order shows in the L1 error against the wave simply shifted.
TEST(PipeFlowSmooth, EntropyWaveConvergesAtSecondOrder) {
  std::vector<double> errors;
  for (int cells : {100, 200, 400}) {
    const PipeEnd open{EndKind::kTransmissive, 0.0, 0.0, 0.0};
    PipeFlow flow = Straight(1.0, cells, open, open);
    auto density = [](double x) { return 1.0 + 0.2 * std::exp(-std::pow((x - 0.3) / 0.08, 2.0)); };
    for (int i = 0; i < cells; ++i)
      flow.SetState(i, {density(flow.Grid().CellCentre(i)), 1.0, 1.0, 0.0});
    RunTo(flow, 0.4);
    double error = 0.0;
    for (int i = 0; i < cells; ++i) {
      error += std::fabs(flow.State(i).rho - density(flow.Grid().CellCentre(i) - 0.4)) / cells;
    }
    errors.push_back(error);
  }
  std::printf("L1 density %.3e %.3e %.3e\n", errors[0], errors[1], errors[2]);
  EXPECT_GT(Order(errors[0], errors[1]), 1.7);
  EXPECT_GT(Order(errors[1], errors[2]), 1.8);
}

// Both ends closed: mass, fresh charge and energy stay what they were to
// round-off, and the momentum changes by the end walls' impulse alone.
TEST(PipeFlowConservation, ClosedPipeKeepsMassMomentumAndEnergy) {
  for (bool cone : {false, true}) {
    SCOPED_TRACE(cone ? "cone" : "cylinder");
    const double d1 = 0.04;
    const double d2 = cone ? 0.1 : d1;
    PipeFlow flow(Gas{}, DuctGrid({{0.3, d1, d1}, {0.4, d1, d2}, {0.3, d2, d2}}, 200), WallModel{},
                  0.9);
    for (int i = 0; i < 200; ++i) {
      const double x = flow.Grid().CellCentre(i);
      const double bump = std::exp(-std::pow((x - 0.35) / 0.05, 2.0));
      flow.SetState(i, {1.2 + 2.0 * bump, 80.0 * bump, 1e5 * (1.0 + 2.0 * bump), bump});
    }
    const Conserved before = flow.Totals();
    double impulse = 0.0;
    while (flow.Time() < 0.01) {
      ASSERT_TRUE(flow.Advance(flow.StableStep()));
      impulse += flow.InletTransfer().momentum - flow.OutletTransfer().momentum;
    }
    const Conserved after = flow.Totals();
    std::printf("mass %.2e energy %.2e (relative changes)", after.mass / before.mass - 1.0,
                after.energy / before.energy - 1.0);
    if (!cone)
      std::printf(" momentum less the walls' impulse %.2e",
                  (after.momentum - before.momentum - impulse) / impulse);
    std::printf("\n");
    EXPECT_NEAR(after.mass, before.mass, 1e-13 * before.mass);
    EXPECT_NEAR(after.fresh, before.fresh, 1e-13 * before.mass);
    EXPECT_NEAR(after.energy, before.energy, 1e-13 * before.energy);
    if (!cone) {
      EXPECT_NEAR(after.momentum - before.momentum, impulse, 1e-12 * std::fabs(impulse));
    }
  }
}

// Still gas in closed cones, with friction and a hot wall at the gas's own
// temperature, stays still: pressure within 1e-12 of itself.
TEST(PipeFlowWellBalanced, StillGasInAConeStaysStill) {
  const WallModel wall{0.005, true, 1e5 / (1.2 * 287.0), 0.7};
  PipeFlow flow(
      Gas{},
      DuctGrid({{0.1, 0.03, 0.03}, {0.3, 0.03, 0.12}, {0.2, 0.12, 0.12}, {0.2, 0.12, 0.02}}, 157),
      wall, 0.9);
  for (int i = 0; i < 157; ++i) flow.SetState(i, {1.2, 0.0, 1e5, 0.0});
  for (int step = 0; step < 5000; ++step) ASSERT_TRUE(flow.Advance(flow.StableStep()));
  double worst = 0.0;
  double fastest = 0.0;
  for (int i = 0; i < 157; ++i) {
    worst = std::max(worst, std::fabs(flow.State(i).p - 1e5) / 1e5);
    fastest = std::max(fastest, std::fabs(flow.State(i).u));
  }
  std::printf("largest pressure change %.3e, largest speed %.3e m/s\n", worst, fastest);
  EXPECT_LE(worst, 1e-12);
  EXPECT_LE(fastest, 1e-9);
}

double AreaMach(double mach, double g) {
  return std::pow(2.0 / (g + 1.0) * (1.0 + 0.5 * (g - 1.0) * mach * mach),
                  (g + 1.0) / (2.0 * (g - 1.0))) /
         mach;
}

// The Mach number whose A/A* is ratio, on the branch asked for.
double MachFromArea(double ratio, bool supersonic, double g) {
  double lo = supersonic ? 1.0 : 1e-6;
  double hi = supersonic ? 20.0 : 1.0;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    const bool above = AreaMach(mid, g) > ratio;
    if (above == supersonic) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return 0.5 * (lo + hi);
}

// A converging-diverging nozzle fed from a reservoir and discharging
// supersonically: the choked mass flow and the Mach number along the duct
// as the isentropic area-Mach relation gives them.
TEST(PipeFlowSteady, NozzleFollowsTheIsentropicRelations) {
  const double p0 = 2e5;
  const double t0 = 300.0;
  const double g = 1.4;
  PipeFlow flow(Gas{}, DuctGrid({{0.5, 0.1, 0.05}, {0.5, 0.05, 0.08}}, 200), WallModel{}, 0.8);
  flow.SetInlet(PipeEnd{EndKind::kOpen, p0, t0, 0.0});
  flow.SetOutlet(PipeEnd{EndKind::kOpen, 0.03 * p0, t0, 0.0});
  for (int i = 0; i < 200; ++i) flow.SetState(i, {p0 / (287.0 * t0), 0.0, p0, 0.0});
  RunTo(flow, 0.04);
  const double throat = kPi * 0.05 * 0.05 / 4.0;
  const double choked = throat * p0 / std::sqrt(287.0 * t0) * std::sqrt(g) *
                        std::pow(2.0 / (g + 1.0), (g + 1.0) / (2.0 * (g - 1.0)));
  const double dt = flow.StableStep();
  flow.Advance(dt);
  std::printf("mass flow %.6f kg/s, choked %.6f kg/s\n", flow.OutletTransfer().mass / dt, choked);
  EXPECT_NEAR(flow.OutletTransfer().mass / dt, choked, 0.005 * choked);
  EXPECT_NEAR(flow.InletTransfer().mass / dt, choked, 0.005 * choked);
  double error = 0.0;
  for (int i = 0; i < 200; ++i) {
    const double d = flow.Grid().Diameter(i);
    const double exact = MachFromArea(kPi * d * d / 4.0 / throat, i >= 100, g);
    const Primitive w = flow.State(i);
    error += std::fabs(w.u / std::sqrt(g * w.p / w.rho) - exact) / exact / 200.0;
  }
  std::printf("mean Mach error %.4f %%\n", 100.0 * error);
  EXPECT_LT(error, 0.01);
}

double FannoLength(double m, double g) {  // 4 C_f L* / D
  const double m2 = m * m;
  return (1.0 - m2) / (g * m2) +
         (g + 1.0) / (2.0 * g) * std::log((g + 1.0) * m2 / (2.0 + (g - 1.0) * m2));
}

double FannoPressure(double m, double g) {  // p / p*
  return std::sqrt((g + 1.0) / (2.0 + (g - 1.0) * m * m)) / m;
}

// Steady flow through a rough straight pipe: between its first and its
// last cell the Mach number and the pressure change as Fanno flow says
// for the pipe's 4 C_f L / D.
TEST(PipeFlowSteady, RoughPipeFollowsFannoFlow) {
  const double g = 1.4;
  const double cf = 0.005;
  const double d = 0.02;
  const WallModel wall{cf, false, 0.0, 0.7};
  PipeFlow flow = Straight(1.0, 100, PipeEnd{EndKind::kOpen, 1.6e5, 300.0, 0.0},
                           PipeEnd{EndKind::kOpen, 1e5, 300.0, 0.0}, wall, d);
  for (int i = 0; i < 100; ++i) flow.SetState(i, {1.3e5 / (287.0 * 300.0), 0.0, 1.3e5, 0.0});
  RunTo(flow, 0.1);
  const Primitive first = flow.State(0);
  const Primitive last = flow.State(99);
  const double m1 = first.u / std::sqrt(g * first.p / first.rho);
  const double m2 = last.u / std::sqrt(g * last.p / last.rho);
  ASSERT_GT(m2, m1);
  const double length = 4.0 * cf * (1.0 - 0.01) / d;
  std::printf("M %.4f to %.4f: 4 Cf L / D %.4f (Fanno %.4f), p2/p1 %.4f (Fanno %.4f)\n", m1, m2,
              length, FannoLength(m1, g) - FannoLength(m2, g), last.p / first.p,
              FannoPressure(m2, g) / FannoPressure(m1, g));
  EXPECT_NEAR(FannoLength(m1, g) - FannoLength(m2, g), length, 0.02 * length);
  EXPECT_NEAR(last.p / first.p, FannoPressure(m2, g) / FannoPressure(m1, g), 0.005);
}

}  // namespace
}  // namespace tubrix::sim
