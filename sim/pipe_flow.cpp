// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/pipe_flow.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "sim/hllc_flux.h"
#include "sim/sim_math.h"

namespace tubrix::sim {
namespace {

double VanLeer(double a, double b) {
  const double product = a * b;
  return product > 0.0 ? 2.0 * product / (a + b) : 0.0;
}

Primitive Slope(const Primitive& left, const Primitive& centre, const Primitive& right) {
  return {VanLeer(centre.rho - left.rho, right.rho - centre.rho),
          VanLeer(centre.u - left.u, right.u - centre.u),
          VanLeer(centre.p - left.p, right.p - centre.p),
          VanLeer(centre.y - left.y, right.y - centre.y)};
}

Primitive Shift(const Primitive& w, const Primitive& slope, double half) {
  return {w.rho + half * slope.rho, w.u + half * slope.u, w.p + half * slope.p,
          w.y + half * slope.y};
}

bool Healthy(const Conserved& q, const Gas& gas) {
  if (!(q.mass > 0.0) || !std::isfinite(q.mass) || !std::isfinite(q.momentum) ||
      !std::isfinite(q.energy))
    return false;
  const double p = (gas.gamma - 1.0) * (q.energy - 0.5 * q.momentum * q.momentum / q.mass);
  return p > 0.0 && std::isfinite(p);
}

}  // namespace

PipeFlow::PipeFlow(const Gas& gas, DuctGrid grid, const WallModel& wall, double cfl)
    : gas_(gas), grid_(std::move(grid)), wall_(wall), cfl_(cfl) {
  const int n = grid_.Cells();
  q_.assign(n, Conserved{});
  stage_.assign(n, Conserved{});
  residual_.assign(n, Conserved{});
  w_.assign(n, Primitive{});
  slope_.assign(n, Primitive{});
  colburn_ = Pow(wall_.prandtl, -2.0 / 3.0);
}

void PipeFlow::SetState(int cell, const Primitive& state) { q_[cell] = ToConserved(gas_, state); }

void PipeFlow::SetInlet(const PipeEnd& end) {
  inlet_ = end;
  inletFlux_ = nullptr;
}

void PipeFlow::SetInlet(InletFlux flux) { inletFlux_ = std::move(flux); }

double PipeFlow::StableStep() const {
  double fastest = 0.0;
  for (const Conserved& q : q_) {
    const Primitive w = ToPrimitive(gas_, q);
    fastest = std::max(fastest, std::fabs(w.u) + std::sqrt(gas_.gamma * w.p / w.rho));
  }
  return cfl_ * grid_.Dx() / fastest;
}

void PipeFlow::Residual(const std::vector<Conserved>& q, std::vector<Conserved>& r, Flux& inlet,
                        Flux& outlet) {
  const int n = grid_.Cells();
  // w_ holds A u in place of u (see atFace below).
  for (int i = 0; i < n; ++i) {
    w_[i] = ToPrimitive(gas_, q[i]);
    w_[i].u = w_[i].u * grid_.MeanArea(i);
  }
  slope_[0] = Primitive{};
  slope_[n - 1] = Primitive{};
  for (int i = 1; i + 1 < n; ++i) slope_[i] = Slope(w_[i - 1], w_[i], w_[i + 1]);

  // The velocity is carried to the faces as the volume flow A u over the
  // face's area: a cell's velocity is the mean of A u over its volume, and
  // at a sudden change of area (inside one cell) u jumps while A u does
  // not; reconstructing u itself would leave a jump at the cell's faces that
  // the Riemann solver takes for a collision and answers with a spurious
  // pressure jump.
  const auto atFace = [this](int face, const Primitive& w) {
    Primitive out = w;
    out.u = w.u / grid_.FaceArea(face);
    return out;
  };
  inlet =
      inletFlux_ ? inletFlux_(atFace(0, w_[0])) : EndFlux(gas_, inlet_, atFace(0, w_[0]), false);
  outlet = EndFlux(gas_, outlet_, atFace(n, w_[n - 1]), true);

  Flux left = inlet;
  for (int i = 0; i < n; ++i) {
    const Primitive faceLeft = atFace(i, Shift(w_[i], slope_[i], -0.5));
    const Primitive faceRight = atFace(i + 1, Shift(w_[i], slope_[i], 0.5));
    const Flux right =
        i + 1 < n ? HllcFlux(gas_, faceRight, atFace(i + 1, Shift(w_[i + 1], slope_[i + 1], -0.5)))
                  : outlet;
    const double aLeft = grid_.FaceArea(i);
    const double aRight = grid_.FaceArea(i + 1);
    const double pMean = 0.5 * (faceLeft.p + faceRight.p);
    Conserved& out = r[i];
    out.mass = -(aRight * right.mass - aLeft * left.mass);
    out.momentum =
        (aRight * pMean - aLeft * pMean) - (aRight * right.momentum - aLeft * left.momentum);
    out.energy = -(aRight * right.energy - aLeft * left.energy);
    out.fresh = -(aRight * right.fresh - aLeft * left.fresh);
    Primitive w = w_[i];
    w.u = w.u / grid_.MeanArea(i);
    if (wall_.frictionFactor > 0.0 && w.u != 0.0) {
      // Wall area per cell volume: pi D dx / V = 4 / D.
      const double perVolume = 4.0 / grid_.Diameter(i);
      const double volume = grid_.Volume(i);
      const double shear = 0.5 * wall_.frictionFactor * w.rho * w.u * std::fabs(w.u);
      out.momentum -= shear * perVolume * volume;
      if (wall_.heatTransfer) {
        const double h = 0.5 * wall_.frictionFactor * colburn_ * w.rho * std::fabs(w.u) * gas_.Cp();
        const double temperature = w.p / (w.rho * gas_.R);
        out.energy += h * (wall_.wallTemperature - temperature) * perVolume * volume;
      }
    }
    left = right;
  }
}

bool PipeFlow::Advance(double dt) {
  const int n = grid_.Cells();
  Flux inlet0;
  Flux outlet0;
  Residual(q_, residual_, inlet0, outlet0);
  for (int i = 0; i < n; ++i) {
    const double k = dt / grid_.Volume(i);
    const Conserved& q = q_[i];
    const Conserved& r = residual_[i];
    stage_[i] = {q.mass + k * r.mass, q.momentum + k * r.momentum, q.energy + k * r.energy,
                 q.fresh + k * r.fresh};
  }
  Flux inlet1;
  Flux outlet1;
  Residual(stage_, residual_, inlet1, outlet1);
  badCell_ = -1;
  for (int i = 0; i < n; ++i) {
    const double k = dt / grid_.Volume(i);
    Conserved& q = q_[i];
    const Conserved& s = stage_[i];
    const Conserved& r = residual_[i];
    q = {0.5 * (q.mass + (s.mass + k * r.mass)), 0.5 * (q.momentum + (s.momentum + k * r.momentum)),
         0.5 * (q.energy + (s.energy + k * r.energy)), 0.5 * (q.fresh + (s.fresh + k * r.fresh))};
    if (badCell_ < 0 && !Healthy(q, gas_)) badCell_ = i;
  }
  const double a0 = grid_.FaceArea(0) * dt * 0.5;
  const double an = grid_.FaceArea(n) * dt * 0.5;
  inletTransfer_ = {a0 * (inlet0.mass + inlet1.mass), a0 * (inlet0.momentum + inlet1.momentum),
                    a0 * (inlet0.energy + inlet1.energy), a0 * (inlet0.fresh + inlet1.fresh)};
  outletTransfer_ = {an * (outlet0.mass + outlet1.mass), an * (outlet0.momentum + outlet1.momentum),
                     an * (outlet0.energy + outlet1.energy), an * (outlet0.fresh + outlet1.fresh)};
  time_ += dt;
  return badCell_ < 0;
}

Conserved PipeFlow::Totals() const {
  Conserved total;
  for (int i = 0; i < grid_.Cells(); ++i) {
    const double v = grid_.Volume(i);
    total.mass += v * q_[i].mass;
    total.momentum += v * q_[i].momentum;
    total.energy += v * q_[i].energy;
    total.fresh += v * q_[i].fresh;
  }
  return total;
}

}  // namespace tubrix::sim
