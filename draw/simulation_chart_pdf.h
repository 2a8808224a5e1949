// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "draw/simulation_chart.h"

// The chart as a one-page PDF of its size, on white. Nothing when cairo
// fails or the font file cannot be read.
std::optional<std::string> RenderSimulationChartPdf(const SimulationChart& chart);
