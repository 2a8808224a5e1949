// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The exact solution of the Riemann problem of the Euler equations for a
// perfect gas (Toro, Riemann Solvers and Numerical Methods for Fluid
// Dynamics, chapter 4): the star pressure by Newton's method on the
// pressure function, then the solution sampled at x / t. An independent
// reference for the simulation's tests.

namespace tubrix::sim::test {

struct GasState {
  double rho = 0.0;
  double u = 0.0;
  double p = 0.0;
};

class ExactRiemann {
 public:
  ExactRiemann(double gamma, const GasState& left, const GasState& right);
  double StarPressure() const { return pStar_; }
  double StarVelocity() const { return uStar_; }
  // The state at speed s = x / t from the initial discontinuity.
  GasState Sample(double s) const;

 private:
  double PressureFunction(double p, const GasState& k, double a, double& derivative) const;

  double gamma_;
  GasState left_;
  GasState right_;
  double aLeft_;
  double aRight_;
  double pStar_ = 0.0;
  double uStar_ = 0.0;
};

}  // namespace tubrix::sim::test
