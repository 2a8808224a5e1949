// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "sim/chamber_simulation.h"

namespace tubrix::sim {

// The chamber simulated at each of a list of speeds, and what the list
// says about the pipe.
struct SpeedSweep {
  std::vector<SimulationResult> points;  // one per speed, in order
  // The speed of the highest charging efficiency (the most fresh charge
  // trapped, which goes with power): the pipe's best speed.
  double bestRpm = NAN;
  // Where the pipe works: the speeds around the best whose charging
  // efficiency is at least 90 % of the best's, the pipe's power band; a
  // bound of the sweep when the band runs on past it.
  double bandFrom = NAN;
  double bandTo = NAN;
  // The speed at which the plugging pulse's peak meets the exhaust's
  // closing, interpolated between two neighbouring speeds between which it
  // passes from before the closing to after it (of several such pairs, the
  // one nearest the design's speed); NaN when no two do.
  double plugMeetsClosingRpm = NAN;
  // Empty, or the first speed's failure ("at 7000 rpm: ..."): then the
  // points before it are kept and the figures above are not set.
  std::string error;
};

SpeedSweep SweepSpeeds(const ChamberDesign& design, const EngineModel& model,
                       const std::vector<double>& rpms);

}  // namespace tubrix::sim
