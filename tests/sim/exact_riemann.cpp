// SPDX-License-Identifier: GPL-3.0-or-later
#include "exact_riemann.h"

#include <cmath>

namespace tubrix::sim::test {

ExactRiemann::ExactRiemann(double gamma, const GasState& left, const GasState& right)
    : gamma_(gamma),
      left_(left),
      right_(right),
      aLeft_(std::sqrt(gamma * left.p / left.rho)),
      aRight_(std::sqrt(gamma * right.p / right.rho)) {
  // Two-rarefaction guess (Toro eq. 4.46), then Newton (eq. 4.44).
  const double z = (gamma - 1.0) / (2.0 * gamma);
  double p = std::pow((aLeft_ + aRight_ - 0.5 * (gamma - 1.0) * (right.u - left.u)) /
                          (aLeft_ / std::pow(left.p, z) + aRight_ / std::pow(right.p, z)),
                      1.0 / z);
  for (int i = 0; i < 100; ++i) {
    double dl = 0.0;
    double dr = 0.0;
    const double f = PressureFunction(p, left_, aLeft_, dl) +
                     PressureFunction(p, right_, aRight_, dr) + (right.u - left.u);
    const double next = std::fmax(1e-12, p - f / (dl + dr));
    const bool done = std::fabs(next - p) < 1e-15 * (next + p);
    p = next;
    if (done) break;
  }
  pStar_ = p;
  double dl = 0.0;
  double dr = 0.0;
  uStar_ = 0.5 * (left.u + right.u) + 0.5 * (PressureFunction(p, right_, aRight_, dr) -
                                             PressureFunction(p, left_, aLeft_, dl));
}

double ExactRiemann::PressureFunction(double p, const GasState& k, double a,
                                      double& derivative) const {
  const double g = gamma_;
  if (p > k.p) {  // shock (Toro eq. 4.6)
    const double A = 2.0 / ((g + 1.0) * k.rho);
    const double B = (g - 1.0) / (g + 1.0) * k.p;
    const double root = std::sqrt(A / (p + B));
    derivative = root * (1.0 - 0.5 * (p - k.p) / (B + p));
    return (p - k.p) * root;
  }
  // rarefaction (Toro eq. 4.7)
  derivative = 1.0 / (k.rho * a) * std::pow(p / k.p, -(g + 1.0) / (2.0 * g));
  return 2.0 * a / (g - 1.0) * (std::pow(p / k.p, (g - 1.0) / (2.0 * g)) - 1.0);
}

GasState ExactRiemann::Sample(double s) const {
  const double g = gamma_;
  const bool leftSide = s <= uStar_;
  const GasState& k = leftSide ? left_ : right_;
  const double a = leftSide ? aLeft_ : aRight_;
  const double sign = leftSide ? 1.0 : -1.0;  // mirror the right side onto the left's formulas
  const double su = sign * s;
  const double ku = sign * k.u;
  const double ustar = sign * uStar_;
  GasState out;
  if (pStar_ > k.p) {
    const double ratio = pStar_ / k.p;
    const double shock = ku - a * std::sqrt((g + 1.0) / (2.0 * g) * ratio + (g - 1.0) / (2.0 * g));
    if (su <= shock) return k;
    const double gr = (g - 1.0) / (g + 1.0);
    out = {k.rho * (ratio + gr) / (gr * ratio + 1.0), uStar_, pStar_};
    return out;
  }
  const double head = ku - a;
  if (su <= head) return k;
  const double aStar = a * std::pow(pStar_ / k.p, (g - 1.0) / (2.0 * g));
  const double tail = ustar - aStar;
  if (su >= tail) {
    out = {k.rho * std::pow(pStar_ / k.p, 1.0 / g), uStar_, pStar_};
    return out;
  }
  // inside the fan (Toro eq. 4.56)
  const double c = 2.0 / (g + 1.0) + (g - 1.0) / ((g + 1.0) * a) * (ku - su);
  out.rho = k.rho * std::pow(c, 2.0 / (g - 1.0));
  out.u = sign * 2.0 / (g + 1.0) * (a + (g - 1.0) / 2.0 * ku + su);
  out.p = k.p * std::pow(c, 2.0 * g / (g - 1.0));
  return out;
}

}  // namespace tubrix::sim::test
