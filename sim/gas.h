// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A calorically perfect gas and the states the simulation moves around.
// SI units throughout: kg, m, s, Pa, K.
//
// The pipe carries, per unit volume, the conserved variables
//   U = (rho, rho u, E, rho Y),  E = p / (gamma - 1) + rho u^2 / 2,
// where Y is the mass fraction of fresh charge, a passive scalar that tells
// the charge short-circuited into the pipe from the exhaust gas (Toro,
// Riemann Solvers and Numerical Methods for Fluid Dynamics, 3rd ed.,
// sections 3.1 and 10.4).

namespace tubrix::sim {

struct Gas {
  double gamma = 1.4;  // ratio of specific heats
  double R = 287.0;    // specific gas constant, J/(kg K)

  double Cp() const { return gamma * R / (gamma - 1.0); }
  double Cv() const { return R / (gamma - 1.0); }
};

// rho (kg/m3), u (m/s, positive towards the pipe's outlet), p (Pa), y (fresh
// charge fraction, 0 to 1).
struct Primitive {
  double rho = 0.0;
  double u = 0.0;
  double p = 0.0;
  double y = 0.0;
};

// Per unit volume: mass, momentum, total energy and fresh-charge mass.
struct Conserved {
  double mass = 0.0;
  double momentum = 0.0;
  double energy = 0.0;
  double fresh = 0.0;
};

// What crosses a unit area in a unit time, in the same order as Conserved.
using Flux = Conserved;

inline Conserved ToConserved(const Gas& gas, const Primitive& w) {
  return {w.rho, w.rho * w.u, w.p / (gas.gamma - 1.0) + 0.5 * w.rho * w.u * w.u, w.rho * w.y};
}

inline Primitive ToPrimitive(const Gas& gas, const Conserved& q) {
  const double u = q.momentum / q.mass;
  return {q.mass, u, (gas.gamma - 1.0) * (q.energy - 0.5 * q.momentum * u), q.fresh / q.mass};
}

// The flux of the Euler equations for a state.
inline Flux PhysicalFlux(const Gas& gas, const Primitive& w) {
  const double energy = w.p / (gas.gamma - 1.0) + 0.5 * w.rho * w.u * w.u;
  const double mass = w.rho * w.u;
  return {mass, mass * w.u + w.p, w.u * (energy + w.p), mass * w.y};
}

}  // namespace tubrix::sim
