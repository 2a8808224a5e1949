// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "draw/sweep_chart.h"

// The chart as a one-page PDF of the chart's size, on white. Nothing when
// cairo fails (out of memory) or the font file cannot be read.
std::optional<std::string> RenderSweepChartPdf(const SweepChart& chart);
