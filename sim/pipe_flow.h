// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <vector>

#include "sim/duct_grid.h"
#include "sim/gas.h"
#include "sim/pipe_end.h"

// Unsteady, compressible, quasi-one-dimensional flow in a duct of varying
// area A(x) (Toro, Riemann Solvers, section 1.6.3; Blair, Design and
// Simulation of Two-Stroke Engines, chapter 2):
//
//   d(A U)/dt + d(A F(U))/dx = S,
//   S = (0, p dA/dx - tau_w pi D, q_w pi D, 0),
//
// U and F the Euler equations' variables and flux (sim/gas.h), D the
// duct's diameter, tau_w = C_f rho u |u| / 2 the wall's shear stress with
// a Fanning friction factor C_f, and q_w = h (T_w - T) the heat the wall
// gives the gas, with h from the Reynolds-Colburn analogy
// St = h / (rho |u| c_p) = (C_f / 2) Pr^(-2/3) (Heywood, Internal
// Combustion Engine Fundamentals, section 12.4; Blair uses the same
// analogy for pipe walls). The wall is still, so friction does no work.
//
// The scheme is a finite-volume one (Toro, chapters 13 and 14): integrated
// over cell i of volume V_i between faces of area A_{i-1/2} and A_{i+1/2},
//
//   V_i dU_i/dt = -(A_{i+1/2} F_{i+1/2} - A_{i-1/2} F_{i-1/2})
//                 + (0, (A_{i+1/2} - A_{i-1/2}) p*_i, 0, 0) + friction, heat,
//
// with F_{i+1/2} HLLC's flux (sim/hllc_flux.h) between the states
// reconstructed on either side of the face, piecewise linear in the
// variables (rho, A u, p, Y) with van Leer's limiter (MUSCL, second order
// where the flow is smooth, no new extrema at a shock; the volume flow A u
// in place of u, divided by the face's area at the face, so that a sudden
// change of area inside a cell, across which u jumps but A u does not,
// passes a wave as linear acoustics says), and
// p*_i the mean of the pressures reconstructed at the cell's two faces.
// Still gas of uniform pressure gives F = (0, p, 0, 0) at every face and
// p*_i = p exactly, and the two momentum terms are worked out as
// A_{i+1/2} p - A_{i-1/2} p alike, so that they cancel to the last bit:
// still gas in a cone stays still (the scheme is well balanced). Time
// advances by Heun's two-stage strong-stability-preserving Runge-Kutta
// method (second order; Gottlieb and Shu 1998), the step
// dt = CFL dx / max(|u| + a).

namespace tubrix::sim {

struct WallModel {
  double frictionFactor = 0.0;   // Fanning C_f, 0 for a frictionless wall
  bool heatTransfer = false;     // with heat exchange with the wall
  double wallTemperature = 0.0;  // K
  double prandtl = 0.7;          // of the gas
};

class PipeFlow {
 public:
  // The function that gives the inlet face's flux (positive along the
  // axis) for the state of the first cell, in place of an inlet PipeEnd
  // (an engine's port).
  using InletFlux = std::function<Flux(const Primitive& firstCell)>;

  PipeFlow(const Gas& gas, DuctGrid grid, const WallModel& wall, double cfl);

  const Gas& GasModel() const { return gas_; }
  const DuctGrid& Grid() const { return grid_; }
  void SetState(int cell, const Primitive& state);
  Primitive State(int cell) const { return ToPrimitive(gas_, q_[cell]); }
  void SetInlet(const PipeEnd& end);
  void SetInlet(InletFlux flux);
  void SetOutlet(const PipeEnd& end) { outlet_ = end; }

  // The largest stable step for the present state (s).
  double StableStep() const;
  // Advances by dt (s); returns false when a cell's density or pressure is
  // no longer a positive finite number, the cell then in BadCell().
  bool Advance(double dt);
  int BadCell() const { return badCell_; }
  double Time() const { return time_; }

  // What crossed the inlet and the outlet face along the axis in the last
  // step (kg, N s, J, kg of fresh charge), as the scheme counted it.
  const Flux& InletTransfer() const { return inletTransfer_; }
  const Flux& OutletTransfer() const { return outletTransfer_; }
  // Mass, axial momentum, energy and fresh mass in the whole pipe.
  Conserved Totals() const;

 private:
  void Residual(const std::vector<Conserved>& q, std::vector<Conserved>& r, Flux& inlet,
                Flux& outlet);

  Gas gas_;
  DuctGrid grid_;
  WallModel wall_;
  double cfl_;
  double colburn_ = 0.0;  // Pr^(-2/3)
  PipeEnd inlet_;
  InletFlux inletFlux_;
  PipeEnd outlet_;
  std::vector<Conserved> q_;
  std::vector<Conserved> stage_;
  std::vector<Conserved> residual_;
  std::vector<Primitive> w_;
  std::vector<Primitive> slope_;
  Flux inletTransfer_;
  Flux outletTransfer_;
  double time_ = 0.0;
  int badCell_ = -1;
};

}  // namespace tubrix::sim
