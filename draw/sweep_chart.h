// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/chamber_design.h"
#include "calc/design_findings.h"
#include "calc/design_sweep.h"
#include "draw/drawing.h"

// A chart of a sweep, to read at a glance how the chamber changes with one
// input: the swept input across, millimetres up, on two panels that share
// the x axis. The upper panel has a line per diameter group, the lower one
// a line per section length and the total length LT. Axes with round ticks,
// grid lines, a legend beside each panel, a title and a note with the
// other inputs; the current value of the swept input, when it lies in the
// range, is a vertical line across both panels.

// One line of the chart: its legend and the figure it takes from a design.
struct ChartSeries {
  std::string_view legend;  // "D0 = D1 header"
  double (*value)(const ChamberDesign&);
  Ink ink;
};

// Round tick values from `first` to `last` in steps of `step`: the axis
// runs from `first` to `last` (the y axes) or over the data alone, with
// ticks at the multiples of `step` inside it (the x axis).
struct ChartAxis {
  double low = 0.0;   // the value at the axis' start
  double high = 1.0;  // the value at its end
  double step = 1.0;  // between ticks
  std::vector<double> ticks;
};

// A panel: its plot box on the drawing (mm, y downwards) and its y axis.
struct ChartPanel {
  double left = 0.0;
  double top = 0.0;
  double width = 0.0;
  double height = 0.0;
  ChartAxis y;
  std::vector<ChartSeries> series;
};

struct SweepChart {
  Drawing drawing;  // width and height in mm
  ChartAxis x;      // the swept input
  ChartPanel diameters;
  ChartPanel lengths;
  std::string title;
  std::string xTitle;             // the swept input and its unit
  std::vector<std::string> note;  // the other inputs, the values left out
  // Under the note, framed in the warning ink: each finding of the sweep's
  // designs outside the model's range ("<id> at 3 of 21 values, from 50 hp
  // to 60 hp") and the figures that are not a number at some values, where
  // their lines break ("figures-not-finite"); empty when there are none.
  std::vector<DesignFinding> findings;

  // Where a value of the swept input, and a figure in mm on a panel, lie
  // on the drawing (mm).
  double X(double value) const;
  static double Y(const ChartPanel& panel, double millimetres);
};

// Builds the chart of the sweep's computed points; refused points and
// figures that are not finite are left out of the lines (a line breaks
// there). `current` is the value of the swept input of the design the
// sweep started from. Gives nothing, and says why in `why`, when no point
// was computed or the figures span more than a chart can show.
std::optional<SweepChart> BuildSweepChart(const SweepRange& range,
                                          const std::vector<SweepPoint>& points, double current,
                                          std::string& why);

// The chart of a sweep of one input over `range` (already checked, as
// SweepValues accepts it), the rest of the design as given: the designs
// computed as a sweep computes them and BuildSweepChart's chart, with
// `current` the design's own value of the input. Gives nothing, and says
// why in `why`, when another input lies outside the model's domain or the
// sweep has nothing to chart.
std::optional<SweepChart> ChartSweep(const ChamberDesign& design, const SweepRange& range,
                                     std::string& why);

// The chart as an SVG document in mm (WriteSvg), with the title and what
// the chart shows named as text in its <title> and <desc>. The PDF is
// RenderSweepChartPdf (draw/sweep_chart_pdf.h), through the one PDF writer.
std::optional<std::string> RenderSweepChartSvg(const SweepChart& chart);
