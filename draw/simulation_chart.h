// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "draw/drawing.h"
#include "sim/chamber_simulation.h"
#include "sim/speed_sweep.h"

// The simulation's charts, drawn as the sweep chart is (draw/sweep_chart.h):
// the pressure at the exhaust port and in the cylinder over one converged
// cycle, with the ports' timing and the waves marked; and a sweep of speeds,
// the mass figures on one panel and the plugging pulse against the
// exhaust's closing on another, the design's speed marked. SVG in true
// millimetres and one-page PDF alike.

struct SimulationChart {
  Drawing drawing;
  std::string title;
  std::string description;  // what the chart shows, for the SVG's <desc>
};

// designRpm: the speed the design was sized for. A result whose figures are
// not finite gives nothing.
std::optional<SimulationChart> BuildTraceChart(const tubrix::sim::SimulationResult& result,
                                               double designRpm);
std::optional<SimulationChart> BuildSpeedSweepChart(const tubrix::sim::SpeedSweep& sweep,
                                                    double designRpm);

std::string RenderSimulationChartSvg(const SimulationChart& chart);
