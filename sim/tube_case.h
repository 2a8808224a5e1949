// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "sim/duct_grid.h"
#include "sim/gas.h"
#include "sim/pipe_end.h"
#include "sim/pipe_flow.h"

// A pipe of any sections with given initial states and ends, run for a
// given time: the cases the scheme is validated on (a shock tube, a pulse
// in a pipe, a nozzle), and anyone's own. Lengths along the pipe in m,
// SI units throughout; the front end converts.

namespace tubrix::sim {

struct InitialState {
  double from = 0.0;  // m from the inlet; the state holds on [from, to)
  double to = 0.0;
  Primitive state;
};

struct TubeCase {
  Gas gas;
  std::vector<DuctSection> sections;
  int cells = 0;
  double cfl = 0.8;
  WallModel wall;
  std::vector<InitialState>
      initial;  // later ones win where they overlap; the rest of the pipe must be covered
  PipeEnd inlet;
  PipeEnd outlet;
  double endTime = 0.0;        // s
  std::vector<double> probes;  // m from the inlet
};

// The most cells, probes and probe samples a case may have, and steps it
// may take: memory and time stay bounded whatever the case.
inline constexpr int kMaxCaseCells = 20000;
inline constexpr std::size_t kMaxProbes = 16;
inline constexpr std::size_t kProbeSamples = 2000;
inline constexpr long kMaxCaseSteps = 2000000;

struct TubeCaseResult {
  std::vector<double> x;  // cell centres, m
  std::vector<Primitive> state;
  std::vector<double> probeTime;                   // s, shared by every probe
  std::vector<std::vector<double>> probePressure;  // Pa, per probe
  long steps = 0;
  std::string error;  // empty, or where and when the run broke down
};

// A one-line refusal naming the first figure out of range ("cfl 1.5 is
// out of range: above 1", "initial state 2: pressure 0 Pa is not > 0"), or
// an empty text.
std::string CheckTubeCase(const TubeCase& c);

// Runs a checked case to its end time.
TubeCaseResult RunTubeCase(const TubeCase& c);

}  // namespace tubrix::sim
