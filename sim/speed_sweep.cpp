// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/speed_sweep.h"

#include <cmath>
#include <cstdio>

namespace tubrix::sim {

SpeedSweep SweepSpeeds(const ChamberDesign& design, const EngineModel& model,
                       const std::vector<double>& rpms) {
  SpeedSweep sweep;
  for (double rpm : rpms) {
    SimulationResult r = SimulateChamber(design, model, rpm);
    if (!r.error.empty()) {
      char text[64];
      std::snprintf(text, sizeof text, "at %g rpm: ", rpm);
      sweep.error = text + r.error;
      return sweep;
    }
    sweep.points.push_back(std::move(r));
  }
  const std::vector<SimulationResult>& p = sweep.points;
  if (p.empty()) return sweep;
  std::size_t best = 0;
  for (std::size_t i = 1; i < p.size(); ++i) {
    if (p[i].chargingEfficiency > p[best].chargingEfficiency) best = i;
  }
  sweep.bestRpm = p[best].rpm;
  const double floor = 0.9 * p[best].chargingEfficiency;
  std::size_t from = best;
  while (from > 0 && p[from - 1].chargingEfficiency >= floor) --from;
  std::size_t to = best;
  while (to + 1 < p.size() && p[to + 1].chargingEfficiency >= floor) ++to;
  sweep.bandFrom = p[from].rpm;
  sweep.bandTo = p[to].rpm;
  // As the speed rises the waves reach the port later in crank degrees: the
  // meeting is where the peak passes from before the closing to after it.
  // Of several such crossings (a wave taken for another at some speed), the
  // one nearest the design's speed.
  for (std::size_t i = 1; i < p.size(); ++i) {
    const double a = p[i - 1].plugAngle - p[i - 1].exhaustCloses;
    const double b = p[i].plugAngle - p[i].exhaustCloses;
    const bool rising = p[i].rpm > p[i - 1].rpm ? (a <= 0.0 && b >= 0.0) : (a >= 0.0 && b <= 0.0);
    if (!rising) continue;
    const double rpm =
        a == b ? p[i - 1].rpm : p[i - 1].rpm + (p[i].rpm - p[i - 1].rpm) * a / (a - b);
    if (std::isnan(sweep.plugMeetsClosingRpm) ||
        std::fabs(rpm - design.rpm) < std::fabs(sweep.plugMeetsClosingRpm - design.rpm)) {
      sweep.plugMeetsClosingRpm = rpm;
    }
  }
  return sweep;
}

}  // namespace tubrix::sim
