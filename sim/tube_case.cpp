// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/tube_case.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tubrix::sim {
namespace {

bool Positive(double v) { return std::isfinite(v) && v > 0.0; }

std::string Text(const char* format, double a, double b = 0.0) {
  char text[200];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

std::string CheckEnd(const char* name, const PipeEnd& end) {
  if (end.kind != EndKind::kOpen) return {};
  if (!Positive(end.pressure))
    return std::string(name) + Text(": pressure %g Pa is not a finite number > 0", end.pressure);
  if (!Positive(end.temperature)) {
    return std::string(name) +
           Text(": temperature %g K is not a finite number > 0", end.temperature);
  }
  if (!(end.fresh >= 0.0 && end.fresh <= 1.0))
    return std::string(name) + Text(": fresh %g is not 0 to 1", end.fresh);
  return {};
}

}  // namespace

std::string CheckTubeCase(const TubeCase& c) {
  if (!(std::isfinite(c.gas.gamma) && c.gas.gamma > 1.0 && c.gas.gamma <= 5.0 / 3.0)) {
    return Text("gamma %g is out of range: above 1, at most 5/3", c.gas.gamma);
  }
  if (!Positive(c.gas.R))
    return Text("gas constant %g J/(kg K) is not a finite number > 0", c.gas.R);
  if (std::string s = CheckSections(c.sections); !s.empty()) return s;
  if (c.cells < 1 || c.cells > kMaxCaseCells)
    return Text("cells %g is out of range: 1 to %g", c.cells, kMaxCaseCells);
  if (!(c.cfl > 0.0 && c.cfl <= 1.0))
    return Text("cfl %g is out of range: above 0, at most 1", c.cfl);
  if (!(std::isfinite(c.wall.frictionFactor) && c.wall.frictionFactor >= 0.0 &&
        c.wall.frictionFactor <= 1.0)) {
    return Text("friction factor %g is out of range: 0 to 1", c.wall.frictionFactor);
  }
  if (c.wall.heatTransfer && !Positive(c.wall.wallTemperature)) {
    return Text("wall temperature %g K is not a finite number > 0", c.wall.wallTemperature);
  }
  if (!Positive(c.endTime)) return Text("end time %g s is not a finite number > 0", c.endTime);
  if (c.initial.empty()) return "no initial state";
  double length = 0.0;
  for (const DuctSection& s : c.sections) length += s.length;
  for (std::size_t i = 0; i < c.initial.size(); ++i) {
    const InitialState& s = c.initial[i];
    const std::string name = "initial state " + std::to_string(i + 1);
    if (!(std::isfinite(s.from) && std::isfinite(s.to) && s.from < s.to)) {
      return name + Text(": from %g m is not before to %g m", s.from, s.to);
    }
    if (!Positive(s.state.p))
      return name + Text(": pressure %g Pa is not a finite number > 0", s.state.p);
    if (!Positive(s.state.rho))
      return name + Text(": density %g kg/m3 is not a finite number > 0", s.state.rho);
    if (!std::isfinite(s.state.u)) return name + ": velocity is not a finite number";
    if (!(s.state.y >= 0.0 && s.state.y <= 1.0))
      return name + Text(": fresh %g is not 0 to 1", s.state.y);
  }
  const DuctGrid grid(c.sections, c.cells);
  for (int i = 0; i < grid.Cells(); ++i) {
    const double x = grid.CellCentre(i);
    const bool covered =
        std::any_of(c.initial.begin(), c.initial.end(),
                    [x](const InitialState& s) { return x >= s.from && x < s.to; });
    if (!covered) return Text("no initial state covers %g m from the inlet", x);
  }
  if (std::string s = CheckEnd("inlet", c.inlet); !s.empty()) return s;
  if (std::string s = CheckEnd("outlet", c.outlet); !s.empty()) return s;
  if (c.probes.size() > kMaxProbes)
    return Text("%g probes; at most %g", static_cast<double>(c.probes.size()), kMaxProbes);
  for (double probe : c.probes) {
    if (!(std::isfinite(probe) && probe >= 0.0 && probe <= length)) {
      return Text("probe at %g m is not in the pipe (0 to %g m)", probe, length);
    }
  }
  return {};
}

TubeCaseResult RunTubeCase(const TubeCase& c) {
  TubeCaseResult result;
  PipeFlow flow(c.gas, DuctGrid(c.sections, c.cells), c.wall, c.cfl);
  const DuctGrid& grid = flow.Grid();
  for (int i = 0; i < grid.Cells(); ++i) {
    const double x = grid.CellCentre(i);
    for (const InitialState& s : c.initial) {
      if (x >= s.from && x < s.to) flow.SetState(i, s.state);
    }
  }
  flow.SetInlet(c.inlet);
  flow.SetOutlet(c.outlet);
  std::vector<int> probeCells;
  for (double probe : c.probes) probeCells.push_back(grid.CellAt(probe));
  result.probePressure.assign(probeCells.size(), {});
  const double interval = c.endTime / kProbeSamples;
  double nextSample = 0.0;
  const auto sample = [&] {
    result.probeTime.push_back(flow.Time());
    for (std::size_t k = 0; k < probeCells.size(); ++k)
      result.probePressure[k].push_back(flow.State(probeCells[k]).p);
  };
  sample();
  nextSample = interval;
  while (flow.Time() < c.endTime) {
    if (result.steps >= kMaxCaseSteps) {
      result.error = Text("the case would take more than %g time steps; at %g s of its end time",
                          kMaxCaseSteps, flow.Time());
      return result;
    }
    const double dt = std::min(flow.StableStep(), c.endTime - flow.Time());
    if (!flow.Advance(dt)) {
      result.error = Text(
          "the simulation broke down (NaN or a pressure at or below 0) %g mm from the inlet, at %g "
          "s",
          grid.CellCentre(flow.BadCell()) * 1000.0, flow.Time());
      return result;
    }
    ++result.steps;
    if (flow.Time() >= nextSample || flow.Time() >= c.endTime) {
      sample();
      nextSample += interval;
    }
  }
  for (int i = 0; i < grid.Cells(); ++i) {
    result.x.push_back(grid.CellCentre(i));
    result.state.push_back(flow.State(i));
  }
  return result;
}

}  // namespace tubrix::sim
