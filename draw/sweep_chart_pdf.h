// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "draw/sweep_chart.h"

// The chart as a one-page PDF of the chart's size, through our own PDF
// writer (draw/pdf_document.h), the same bytes in every build.
std::optional<std::string> RenderSweepChartPdf(const SweepChart& chart);
