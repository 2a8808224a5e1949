// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/pipe_end.h"

#include <algorithm>
#include <cmath>

#include "sim/hllc_flux.h"
#include "sim/sim_math.h"

namespace tubrix::sim {
namespace {

Primitive Inflow(const Gas& gas, const PipeEnd& end, double riemann, double sign) {
  const double g = gas.gamma;
  const double k = 2.0 / (g - 1.0);
  const double a0 = std::sqrt(g * gas.R * end.temperature);
  // (1 + k) a^2 - 2 J a + ((g - 1) / 2 J^2 - a0^2) = 0, the larger root.
  const double c = 0.5 * (g - 1.0) * riemann * riemann - a0 * a0;
  const double disc = std::max(0.0, riemann * riemann - (1.0 + k) * c);
  double a = (riemann + std::sqrt(disc)) / (1.0 + k);
  double un = riemann - k * a;
  if (un > 0.0) {  // the plenum cannot push gas out: at rest
    un = 0.0;
    a = a0;
  }
  const double sonic = a0 * std::sqrt(2.0 / (g + 1.0));
  if (-un > a || a < sonic) {
    a = sonic;
    un = -sonic;
  }
  const double p = end.pressure * Pow(a / a0, 2.0 * g / (g - 1.0));
  return {g * p / (a * a), un * sign, p, end.fresh};
}

}  // namespace

Primitive OpenEndState(const Gas& gas, const PipeEnd& end, const Primitive& cell, bool atOutlet) {
  const double g = gas.gamma;
  const double sign = atOutlet ? 1.0 : -1.0;
  const double un = cell.u * sign;
  const double a = std::sqrt(g * cell.p / cell.rho);
  if (un >= a) return cell;
  const double riemann = un + 2.0 * a / (g - 1.0);
  if (un >= 0.0 || cell.p > end.pressure) {
    double ab = a * Pow(end.pressure / cell.p, (g - 1.0) / (2.0 * g));
    double ub = riemann - 2.0 * ab / (g - 1.0);
    if (ub > ab) {
      ab = riemann * (g - 1.0) / (g + 1.0);
      ub = ab;
    }
    if (ub >= 0.0) {
      const double p = cell.p * Pow(ab / a, 2.0 * g / (g - 1.0));
      return {g * p / (ab * ab), ub * sign, p, cell.y};
    }
  }
  return Inflow(gas, end, riemann, sign);
}

Flux EndFlux(const Gas& gas, const PipeEnd& end, const Primitive& cell, bool atOutlet) {
  switch (end.kind) {
    case EndKind::kClosed: {
      const Primitive mirror{cell.rho, -cell.u, cell.p, cell.y};
      return atOutlet ? HllcFlux(gas, cell, mirror) : HllcFlux(gas, mirror, cell);
    }
    case EndKind::kOpen:
      return PhysicalFlux(gas, OpenEndState(gas, end, cell, atOutlet));
    case EndKind::kTransmissive:
      break;
  }
  return PhysicalFlux(gas, cell);
}

}  // namespace tubrix::sim
