// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/tube_case.h"

#include <gtest/gtest.h>

#include <cmath>

#include "exact_riemann.h"

namespace tubrix::sim {
namespace {

TubeCase Sod() {
  TubeCase c;
  c.sections = {{1.0, 0.05, 0.05}};
  c.cells = 400;
  c.endTime = 0.2;
  c.initial = {{0.0, 0.5, {1.0, 0.0, 1.0, 0.0}}, {0.5, 1.0, {0.125, 0.0, 0.1, 0.0}}};
  c.inlet.kind = EndKind::kTransmissive;
  c.outlet.kind = EndKind::kTransmissive;
  c.probes = {0.25};
  return c;
}

// Sod's problem as a case: the same error against the exact solution as the
// scheme's own test on 400 cells, and the probe's samples bounded.
TEST(TubeCase, SodAgainstTheExactSolution) {
  const TubeCase c = Sod();
  ASSERT_EQ(CheckTubeCase(c), "");
  const TubeCaseResult r = RunTubeCase(c);
  ASSERT_EQ(r.error, "");
  const test::ExactRiemann exact(1.4, {1.0, 0.0, 1.0}, {0.125, 0.0, 0.1});
  double error = 0.0;
  for (std::size_t i = 0; i < r.x.size(); ++i)
    error += std::fabs(r.state[i].rho - exact.Sample((r.x[i] - 0.5) / 0.2).rho) / 400.0;
  EXPECT_LT(error, 2e-3);
  EXPECT_LE(r.probeTime.size(), kProbeSamples + 2);
  EXPECT_EQ(r.probePressure[0].front(), 1.0);
}

TEST(TubeCase, RefusesFiguresOutOfRange) {
  struct Case {
    void (*edit)(TubeCase&);
    const char* message;
  };
  const Case cases[] = {
      {[](TubeCase& c) { c.cfl = 1.5; }, "cfl 1.5 is out of range: above 0, at most 1"},
      {[](TubeCase& c) { c.sections[0].length = -1.0; },
       "section 1: length -1 m is not a finite number > 0"},
      {[](TubeCase& c) { c.sections[0].inletDiameter = 0.0; },
       "section 1: inlet diameter 0 m is not a finite number > 0"},
      {[](TubeCase& c) { c.initial[1].state.p = 0.0; },
       "initial state 2: pressure 0 Pa is not a finite number > 0"},
      {[](TubeCase& c) { c.initial.pop_back(); },
       "no initial state covers 0.50125 m from the inlet"},
      {[](TubeCase& c) { c.cells = 0; }, "cells 0 is out of range: 1 to 20000"},
      {[](TubeCase& c) { c.endTime = 0.0; }, "end time 0 s is not a finite number > 0"},
      {[](TubeCase& c) { c.probes = {2.0}; }, "probe at 2 m is not in the pipe (0 to 1 m)"},
      {[](TubeCase& c) {
         c.outlet = {EndKind::kOpen, -1.0, 300.0, 0.0};
       },
       "outlet: pressure -1 Pa is not a finite number > 0"},
      {[](TubeCase& c) { c.gas.gamma = 1.0; }, "gamma 1 is out of range: above 1, at most 5/3"},
  };
  for (const Case& k : cases) {
    TubeCase c = Sod();
    k.edit(c);
    EXPECT_EQ(CheckTubeCase(c), k.message);
  }
}

}  // namespace
}  // namespace tubrix::sim
