// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sim/gas.h"

namespace tubrix::sim {

// Mass flow (kg/s) through a restriction of effective area cdArea (m2, the
// geometric area times its discharge coefficient) from gas at rest at
// upstream pressure p0 (Pa) and temperature t0 (K) into downstream static
// pressure p (Pa): the compressible orifice equation of quasi-steady,
// isentropic flow to the vena contracta (Heywood, Internal Combustion Engine
// Fundamentals, appendix C; Blair, Design and Simulation of Two-Stroke
// Engines, section 2.16),
//
//   mdot = Cd A p0 / sqrt(R T0) * sqrt(2 gamma / (gamma - 1)
//          * (pr^(2 / gamma) - pr^((gamma + 1) / gamma))),  pr = p / p0,
//
// with pr held at the critical ratio (2 / (gamma + 1))^(gamma / (gamma - 1))
// below it: the flow is then choked. 0 when p >= p0 or the area is 0.
double OrificeMassFlow(const Gas& gas, double cdArea, double p0, double t0, double p);

}  // namespace tubrix::sim
