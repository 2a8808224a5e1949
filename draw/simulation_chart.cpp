// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/simulation_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "draw/sketch.h"
#include "draw/svg_writer.h"
#include "draw/sweep_chart.h"

namespace {

constexpr double kWidth = 250.0;
constexpr double kLeft = 22.0;
constexpr double kPlotWidth = 160.0;
constexpr double kTextSize = 3.2;
constexpr double kTitleSize = 4.5;
constexpr double kPanelHeight = 70.0;

struct Series {
  std::string legend;
  Ink ink;
  std::vector<Point> data;  // x, y in the chart's units; NaN y breaks the line
};

struct Mark {
  double x;
  std::string label;
};

struct Panel {
  std::string yTitle;
  std::vector<Series> series;
  std::vector<double> horizontal;  // guide lines at these y values
};

std::string Figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

ChartAxis AxisOver(double low, double high, int ticks) {
  if (!(high > low)) {
    low -= 1.0;
    high += 1.0;
  }
  ChartAxis axis;
  axis.step = RoundStep(high - low, ticks);
  axis.low = std::floor(low / axis.step) * axis.step;
  axis.high = std::ceil(high / axis.step) * axis.step;
  for (int k = 0; axis.low + k * axis.step <= axis.high + 1e-9 * axis.step; ++k) {
    axis.ticks.push_back(axis.low + k * axis.step);
  }
  return axis;
}

// Draws the panels one under another, sharing the x axis, with the marks
// as vertical lines across all of them.
SimulationChart Draw(const std::string& title, const std::string& xTitle, double xLow, double xHigh,
                     const std::vector<Panel>& panels, const std::vector<Mark>& marks) {
  SimulationChart chart;
  chart.title = title;
  Sketch sketch(chart.drawing);
  const ChartAxis x = AxisOver(xLow, xHigh, 8);
  const auto X = [&](double v) { return kLeft + (v - x.low) / (x.high - x.low) * kPlotWidth; };
  double top = 22.0;
  sketch.Text({kLeft, 10.0}, title, kTitleSize);
  for (const Panel& panel : panels) {
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const Series& s : panel.series) {
      for (const Point& p : s.data) {
        if (!std::isfinite(p.y)) continue;
        low = std::min(low, p.y);
        high = std::max(high, p.y);
      }
    }
    for (double h : panel.horizontal) {
      low = std::min(low, h);
      high = std::max(high, h);
    }
    const ChartAxis y = AxisOver(low, high, 5);
    const auto Y = [&](double v) {
      return top + kPanelHeight - (v - y.low) / (y.high - y.low) * kPanelHeight;
    };
    sketch.SetInk(Ink::kGuide);
    for (double tick : y.ticks) sketch.Line({kLeft, Y(tick)}, {kLeft + kPlotWidth, Y(tick)});
    for (double h : panel.horizontal) sketch.Line({kLeft, Y(h)}, {kLeft + kPlotWidth, Y(h)});
    sketch.SetInk(Ink::kDimension);
    sketch.Line({kLeft, top}, {kLeft, top + kPanelHeight});
    sketch.Line({kLeft, top + kPanelHeight}, {kLeft + kPlotWidth, top + kPanelHeight});
    for (double tick : y.ticks)
      sketch.Text({kLeft - 1.5, Y(tick) + 1.1}, Figure(tick), kTextSize, Align::kRight);
    sketch.TextUp({kLeft - 12.0, top + kPanelHeight}, panel.yTitle, kTextSize);
    // The marks' labels in two rows, so that two marks close together
    // (the plugging pulse at the exhaust's closing) stay readable.
    for (std::size_t m = 0; m < marks.size(); ++m) {
      const Mark& mark = marks[m];
      if (mark.x < x.low || mark.x > x.high) continue;
      sketch.SetInk(Ink::kMark);
      sketch.Line({X(mark.x), top}, {X(mark.x), top + kPanelHeight});
      if (&panel == &panels.front()) {
        sketch.Text({X(mark.x), top - 1.0 - 4.0 * static_cast<double>(m % 2)}, mark.label,
                    kTextSize, Align::kCentre);
      }
    }
    double legend = top + 4.0;
    for (const Series& s : panel.series) {
      sketch.SetInk(s.ink);
      std::vector<Point> run;
      const auto flush = [&] {
        if (run.size() >= 2) sketch.Add(Path::Through(run, false));
        run.clear();
      };
      for (const Point& p : s.data) {
        if (!std::isfinite(p.y) || p.x < x.low || p.x > x.high) {
          flush();
          continue;
        }
        run.push_back({X(p.x), Y(p.y)});
      }
      flush();
      sketch.Line({kLeft + kPlotWidth + 4.0, legend - 1.0},
                  {kLeft + kPlotWidth + 10.0, legend - 1.0});
      sketch.Text({kLeft + kPlotWidth + 12.0, legend}, s.legend, kTextSize);
      legend += 5.0;
    }
    top += kPanelHeight + 12.0;
  }
  const double axisTop = top - 12.0;
  for (double tick : x.ticks)
    sketch.Text({X(tick), axisTop + 4.5}, Figure(tick), kTextSize, Align::kCentre);
  sketch.Text({kLeft + kPlotWidth / 2.0, axisTop + 9.5}, xTitle, kTextSize, Align::kCentre);
  chart.drawing.width = kWidth;
  chart.drawing.height = axisTop + 14.0;
  return chart;
}

}  // namespace

std::optional<SimulationChart> BuildTraceChart(const tubrix::sim::SimulationResult& r,
                                               double designRpm) {
  Series port{"exhaust port", Ink::kSeries1, {}};
  Series cylinder{"cylinder (cut at 3 atm)", Ink::kSeries2, {}};
  for (int k = 0; k < 360; ++k) {
    const double angle = r.exhaustOpens + k + 0.5;
    if (!std::isfinite(r.portPressure[k])) return std::nullopt;
    port.data.push_back({angle, r.portPressure[k]});
    cylinder.data.push_back({angle, std::min(r.cylinderPressure[k], 3.0 * r.ambientPressure)});
  }
  Panel panel{"pressure (bar)", {port, cylinder}, {r.ambientPressure}};
  const std::vector<Mark> marks = {{r.exhaustOpens, "EO"},
                                   {r.exhaustCloses, "EC"},
                                   {r.suctionAngle, "suction"},
                                   {r.plugAngle, "plug"},
                                   {r.exhaustOpens + 360.0, "EO"}};
  char title[160];
  std::snprintf(title, sizeof title,
                "Pressure at the exhaust port over one cycle at %g rpm (sized for %g rpm)", r.rpm,
                designRpm);
  SimulationChart chart = Draw(title, "crank angle (degrees after TDC)", r.exhaustOpens,
                               r.exhaustOpens + 360.0, {panel}, marks);
  char description[400];
  std::snprintf(description, sizeof description,
                "The port's and the cylinder's pressure (the cylinder's up to 3 atmospheres) from "
                "exhaust opening "
                "at %.1f degrees to the next; the exhaust closes at %.1f, the suction wave is "
                "lowest at %.1f and "
                "the plugging pulse peaks at %.1f degrees.",
                r.exhaustOpens, r.exhaustCloses, r.suctionAngle, r.plugAngle);
  chart.description = description;
  return chart;
}

std::optional<SimulationChart> BuildSpeedSweepChart(const tubrix::sim::SpeedSweep& sweep,
                                                    double designRpm) {
  if (sweep.points.empty()) return std::nullopt;
  Series delivery{"delivery ratio", Ink::kSeries1, {}};
  Series trapping{"trapping efficiency", Ink::kSeries2, {}};
  Series charging{"charging efficiency", Ink::kSeries3, {}};
  Series lead{"EC - plug (degrees)", Ink::kSeries4, {}};
  for (const tubrix::sim::SimulationResult& r : sweep.points) {
    delivery.data.push_back({r.rpm, r.deliveryRatio});
    trapping.data.push_back({r.rpm, r.trappingEfficiency});
    charging.data.push_back({r.rpm, r.chargingEfficiency});
    lead.data.push_back({r.rpm, r.exhaustCloses - r.plugAngle});
  }
  std::vector<Mark> marks = {{designRpm, "sized"}};
  if (std::isfinite(sweep.bestRpm)) marks.push_back({sweep.bestRpm, "best"});
  const double low = sweep.points.front().rpm;
  const double high = sweep.points.back().rpm;
  SimulationChart chart = Draw(
      "Where the pipe works: the wave-action simulation over engine speed", "engine speed (rpm)",
      std::min(low, high), std::max(low, high),
      {Panel{"mass ratios", {delivery, trapping, charging}, {}}, Panel{"degrees", {lead}, {0.0}}},
      marks);
  char description[300];
  std::snprintf(
      description, sizeof description,
      "Delivery ratio, trapping and charging efficiency, and how far the plugging pulse's peak "
      "runs "
      "ahead of the exhaust's closing, from %g to %g rpm; the design was sized for %g rpm.",
      low, high, designRpm);
  chart.description = description;
  return chart;
}

std::string RenderSimulationChartSvg(const SimulationChart& chart) {
  return WriteSvg(chart.drawing, {chart.title, chart.description, true});
}
