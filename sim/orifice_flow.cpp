// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/orifice_flow.h"

#include <cmath>

#include "sim/sim_math.h"

namespace tubrix::sim {

double OrificeMassFlow(const Gas& gas, double cdArea, double p0, double t0, double p) {
  if (!(cdArea > 0.0) || !(p < p0)) return 0.0;
  const double g = gas.gamma;
  const double critical = Pow(2.0 / (g + 1.0), g / (g - 1.0));
  const double ratio = p / p0 > critical ? p / p0 : critical;
  const double term = Pow(ratio, 2.0 / g) - Pow(ratio, (g + 1.0) / g);
  return cdArea * p0 / std::sqrt(gas.R * t0) *
         std::sqrt(2.0 * g / (g - 1.0) * (term > 0.0 ? term : 0.0));
}

}  // namespace tubrix::sim
