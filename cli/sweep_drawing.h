// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "calc/chamber_design.h"
#include "calc/design_sweep.h"
#include "cli/command_text.h"

enum class SweepChartKind { kSvg, kPdf };

// tubrix-draw --sweep: computes the sweep from the design (whose value of
// the swept input is the current one, marked on the chart) and writes its
// chart as an SVG or a PDF to `file`, or to standard output when there is
// none. Returns the exit status: 0, kExitUsage when the other inputs are
// outside the model's domain or there is nothing to chart, kExitFailure
// when the chart is not written.
int DrawSweepChart(const CommandText& command, const ChamberDesign& design,
                   const SweepRange& range, SweepChartKind kind,
                   const std::optional<std::string>& file);
