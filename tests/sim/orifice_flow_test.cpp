// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/orifice_flow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tubrix::sim {
namespace {

// Choked below the critical pressure ratio, at the sonic flow
// Cd A p0 sqrt(gamma / (R T0)) (2 / (gamma + 1))^((gamma + 1) / (2 (gamma - 1))),
// subsonic above it as isentropic flow to the downstream pressure gives
// (rho u at that pressure), none at or above the upstream pressure.
TEST(OrificeFlow, ChokedAndSubsonicAsIsentropicFlowGives) {
  const Gas gas;
  const double p0 = 3e5;
  const double t0 = 900.0;
  const double area = 1e-4;
  const double sonic = area * p0 * std::sqrt(1.4 / (287.0 * t0)) * std::pow(2.0 / 2.4, 2.4 / 0.8);
  EXPECT_NEAR(OrificeMassFlow(gas, area, p0, t0, 1e5), sonic, 1e-12 * sonic);
  EXPECT_NEAR(OrificeMassFlow(gas, area, p0, t0, 0.0), sonic, 1e-12 * sonic);
  const double p = 2.5e5;
  const double t = t0 * std::pow(p / p0, 0.4 / 1.4);
  const double u = std::sqrt(2.0 * gas.Cp() * (t0 - t));
  EXPECT_NEAR(OrificeMassFlow(gas, area, p0, t0, p), area * p / (287.0 * t) * u, 1e-9 * sonic);
  EXPECT_EQ(OrificeMassFlow(gas, area, p0, t0, p0), 0.0);
  EXPECT_EQ(OrificeMassFlow(gas, area, p0, t0, 4e5), 0.0);
  EXPECT_EQ(OrificeMassFlow(gas, 0.0, p0, t0, 1e5), 0.0);
}

}  // namespace
}  // namespace tubrix::sim
