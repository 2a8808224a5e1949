// SPDX-License-Identifier: GPL-3.0-or-later
// Small pressure pulses against linear acoustics: their speed in a straight
// pipe, their reflection at an open and a closed end, and how a sudden
// change of area splits them.
#include "sim/pipe_end.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "sim/pipe_flow.h"

namespace tubrix::sim {
namespace {

constexpr double kP0 = 1e5;
constexpr double kT0 = 300.0;
constexpr double kRho0 = kP0 / (287.0 * kT0);
constexpr double kAmplitude = 1e-3 * kP0;

double SoundSpeed() { return std::sqrt(1.4 * 287.0 * kT0); }

// A Gaussian pulse of pressure running towards the outlet: a simple wave,
// its velocity and density from the acoustic impedance rho a.
void SetPulse(PipeFlow& flow, double centre, double width) {
  const double a = SoundSpeed();
  for (int i = 0; i < flow.Grid().Cells(); ++i) {
    const double dp =
        kAmplitude * std::exp(-std::pow((flow.Grid().CellCentre(i) - centre) / width, 2.0));
    flow.SetState(i, {kRho0 + dp / (a * a), dp / (kRho0 * a), kP0 + dp, 0.0});
  }
}

// A probe's pressure trace.
struct Trace {
  std::vector<double> t;
  std::vector<double> p;
};

void Record(PipeFlow& flow, double end, const std::vector<int>& cells, std::vector<Trace>& traces) {
  traces.assign(cells.size(), {});
  while (flow.Time() < end) {
    flow.Advance(std::min(flow.StableStep(), end - flow.Time()));
    for (std::size_t k = 0; k < cells.size(); ++k) {
      traces[k].t.push_back(flow.Time());
      traces[k].p.push_back(flow.State(cells[k]).p - kP0);
    }
  }
}

// The extreme of a trace between two times, of the sign asked for, with its
// time refined by a parabola through the three samples around it.
struct Peak {
  double t = 0.0;
  double dp = 0.0;
};

Peak Extreme(const Trace& trace, double from, double to, double sign) {
  std::size_t best = 0;
  double value = -1e300;
  for (std::size_t i = 1; i + 1 < trace.t.size(); ++i) {
    if (trace.t[i] < from || trace.t[i] > to) continue;
    if (sign * trace.p[i] > value) {
      value = sign * trace.p[i];
      best = i;
    }
  }
  const double y0 = trace.p[best - 1];
  const double y1 = trace.p[best];
  const double y2 = trace.p[best + 1];
  const double h = trace.t[best + 1] - trace.t[best];
  const double offset = 0.5 * (y0 - y2) / (y0 - 2.0 * y1 + y2);
  return {trace.t[best] + offset * h, y1 - 0.25 * (y0 - y2) * offset};
}

// The pulse's impulse, the integral of its pressure over time within
// halfWidth of its peak: numerical diffusion spreads a pulse and lowers its
// peak but keeps this integral, which linear acoustics splits as it does
// the pressure.
double Impulse(const Trace& trace, const Peak& peak, double halfWidth) {
  double sum = 0.0;
  for (std::size_t i = 1; i < trace.t.size(); ++i) {
    if (trace.t[i - 1] < peak.t - halfWidth || trace.t[i] > peak.t + halfWidth) continue;
    sum += 0.5 * (trace.p[i - 1] + trace.p[i]) * (trace.t[i] - trace.t[i - 1]);
  }
  return sum;
}

// A pulse crosses half a metre of straight pipe in L / a to 0.5 %.
TEST(PipeEndPulse, CrossesAPipeAtTheSpeedOfSound) {
  PipeFlow flow(Gas{}, DuctGrid({{1.0, 0.04, 0.04}}, 500), WallModel{}, 0.8);
  flow.SetOutlet({EndKind::kClosed, 0.0, 0.0, 0.0});
  SetPulse(flow, 0.2, 0.02);
  std::vector<Trace> traces;
  Record(flow, 0.7 / SoundSpeed(), {flow.Grid().CellAt(0.25), flow.Grid().CellAt(0.75)}, traces);
  const double flight = Extreme(traces[1], 0.0, 1.0, 1.0).t - Extreme(traces[0], 0.0, 1.0, 1.0).t;
  const double exact = 0.5 / SoundSpeed();
  std::printf("flight %.6e s, L/a %.6e s, error %.3f %%\n", flight, exact,
              100.0 * (flight / exact - 1.0));
  EXPECT_NEAR(flight, exact, 0.005 * exact);
}

struct EndCase {
  const char* name;
  PipeEnd end;
  double reflection;  // reflected over incident pressure
};

class PipeEndReflection : public testing::TestWithParam<EndCase> {};

// An open end returns the pulse inverted, a closed end unchanged, each after
// the pulse's trip to the end and back.
TEST_P(PipeEndReflection, ReturnsThePulseAsAcousticsSays) {
  PipeFlow flow(Gas{}, DuctGrid({{1.0, 0.04, 0.04}}, 1000), WallModel{}, 0.8);
  flow.SetOutlet(GetParam().end);
  SetPulse(flow, 0.3, 0.02);
  std::vector<Trace> traces;
  const double a = SoundSpeed();
  Record(flow, 1.3 / a, {flow.Grid().CellAt(0.5)}, traces);
  const Peak incident = Extreme(traces[0], 0.0, 0.5 / a, 1.0);
  const double sign = GetParam().reflection > 0.0 ? 1.0 : -1.0;
  const Peak reflected = Extreme(traces[0], 0.5 / a, 2.0, sign);
  const double window = 0.1 / a;
  const double ratio = Impulse(traces[0], reflected, window) / Impulse(traces[0], incident, window);
  std::printf("reflected %.4f (exact %.4f)\n", ratio, GetParam().reflection);
  EXPECT_NEAR(ratio, GetParam().reflection, 0.01);
  EXPECT_NEAR(reflected.t - incident.t, 1.0 / a, 0.005 / a);
}

INSTANTIATE_TEST_SUITE_P(Ends, PipeEndReflection,
                         testing::Values(EndCase{"open", {EndKind::kOpen, kP0, kT0, 0.0}, -1.0},
                                         EndCase{"closed", {EndKind::kClosed, 0.0, 0.0, 0.0}, 1.0}),
                         [](const testing::TestParamInfo<EndCase>& row) { return row.param.name; });

struct StepCase {
  const char* name;
  double d1;
  double d2;
};

class PipeAreaStep : public testing::TestWithParam<StepCase> {};

// At a sudden change of area the pulse splits into a reflected part
// (A1 - A2) / (A1 + A2) and a transmitted part 2 A1 / (A1 + A2) of it,
// to 2 %.
TEST_P(PipeAreaStep, SplitsAPulseAsLinearAcousticsSays) {
  const StepCase& c = GetParam();
  PipeFlow flow(Gas{}, DuctGrid({{1.0, c.d1, c.d1}, {1.0, c.d2, c.d2}}, 1001), WallModel{}, 0.8);
  flow.SetOutlet({EndKind::kClosed, 0.0, 0.0, 0.0});
  SetPulse(flow, 0.3, 0.03);
  std::vector<Trace> traces;
  const double a = SoundSpeed();
  Record(flow, 1.25 / a, {flow.Grid().CellAt(0.6), flow.Grid().CellAt(1.4)}, traces);
  const double a1 = c.d1 * c.d1;
  const double a2 = c.d2 * c.d2;
  const double reflection = (a1 - a2) / (a1 + a2);
  const Peak incident = Extreme(traces[0], 0.0, 0.5 / a, 1.0);
  const Peak reflected = Extreme(traces[0], 0.5 / a, 2.0, reflection > 0.0 ? 1.0 : -1.0);
  const Peak transmitted = Extreme(traces[1], 0.0, 2.0, 1.0);
  const double window = 0.15 / a;
  const double in = Impulse(traces[0], incident, window);
  std::printf("reflected %.4f (exact %.4f), transmitted %.4f (exact %.4f)\n",
              Impulse(traces[0], reflected, window) / in, reflection,
              Impulse(traces[1], transmitted, window) / in, 2.0 * a1 / (a1 + a2));
  EXPECT_NEAR(Impulse(traces[0], reflected, window) / in, reflection, 0.02 * std::fabs(reflection));
  EXPECT_NEAR(Impulse(traces[1], transmitted, window) / in, 2.0 * a1 / (a1 + a2),
              0.02 * 2.0 * a1 / (a1 + a2));
}

INSTANTIATE_TEST_SUITE_P(Steps, PipeAreaStep,
                         testing::Values(StepCase{"widening4", 0.03, 0.06},
                                         StepCase{"narrowing4", 0.06, 0.03},
                                         StepCase{"widening1_5", 0.04, 0.04 * 1.224744871391589}),
                         [](const testing::TestParamInfo<StepCase>& row) {
                           return row.param.name;
                         });

// The open end's face state: at the plenum's pressure for subsonic
// outflow, choked when the gas inside would leave faster than sound, and
// from the plenum's total state for inflow.
TEST(PipeEndOpen, FaceStateByCharacteristics) {
  const Gas gas;
  const PipeEnd end{EndKind::kOpen, 1e5, 300.0, 1.0};
  const Primitive out = OpenEndState(gas, end, {1.5, 50.0, 1.2e5, 0.2}, true);
  EXPECT_NEAR(out.p, 1e5, 1e-9);
  EXPECT_GT(out.u, 50.0);
  EXPECT_DOUBLE_EQ(out.y, 0.2);
  const Primitive choked = OpenEndState(gas, end, {1.5, 300.0, 4e5, 0.0}, true);
  EXPECT_NEAR(choked.u, std::sqrt(1.4 * choked.p / choked.rho), 1e-9);
  const Primitive in = OpenEndState(gas, end, {1.1, -20.0, 0.95e5, 0.0}, true);
  EXPECT_LT(in.u, 0.0);
  EXPECT_DOUBLE_EQ(in.y, 1.0);
  // Isentropic from the plenum: T0 = T + u^2 / (2 cp).
  EXPECT_NEAR(in.p / (in.rho * 287.0) + in.u * in.u / (2.0 * gas.Cp()), 300.0, 1e-9);
  // At the inlet end the same state mirrored.
  const Primitive mirrored = OpenEndState(gas, end, {1.5, -50.0, 1.2e5, 0.2}, false);
  EXPECT_DOUBLE_EQ(mirrored.u, -out.u);
}

}  // namespace
}  // namespace tubrix::sim
