// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/hllc_flux.h"

#include <algorithm>
#include <cmath>

namespace tubrix::sim {
namespace {

// The star state of one side (Toro eq. 10.39), written as a ratio times the
// side's own state so that a side at rest against its twin gives back
// exactly its own state.
Conserved StarState(const Gas& gas, const Primitive& w, double s, double sStar) {
  const double ratio = (s - w.u) / (s - sStar);
  const double energy = w.p / (gas.gamma - 1.0) + 0.5 * w.rho * w.u * w.u;
  return {ratio * w.rho, ratio * (w.rho * sStar),
          ratio * (energy + w.rho * (sStar - w.u) * (sStar + w.p / (w.rho * (s - w.u)))),
          ratio * (w.rho * w.y)};
}

Flux Shifted(const Flux& f, double s, const Conserved& star, const Conserved& q) {
  return {f.mass + s * (star.mass - q.mass), f.momentum + s * (star.momentum - q.momentum),
          f.energy + s * (star.energy - q.energy), f.fresh + s * (star.fresh - q.fresh)};
}

}  // namespace

Flux HllcFlux(const Gas& gas, const Primitive& left, const Primitive& right) {
  const double aL = std::sqrt(gas.gamma * left.p / left.rho);
  const double aR = std::sqrt(gas.gamma * right.p / right.rho);
  const double sL = std::min(left.u - aL, right.u - aR);
  const double sR = std::max(left.u + aL, right.u + aR);
  if (sL >= 0.0) return PhysicalFlux(gas, left);
  if (sR <= 0.0) return PhysicalFlux(gas, right);
  const double mL = left.rho * (sL - left.u);
  const double mR = right.rho * (sR - right.u);
  const double sStar = (right.p - left.p + left.u * mL - right.u * mR) / (mL - mR);
  if (sStar >= 0.0) {
    return Shifted(PhysicalFlux(gas, left), sL, StarState(gas, left, sL, sStar),
                   ToConserved(gas, left));
  }
  return Shifted(PhysicalFlux(gas, right), sR, StarState(gas, right, sR, sStar),
                 ToConserved(gas, right));
}

}  // namespace tubrix::sim
