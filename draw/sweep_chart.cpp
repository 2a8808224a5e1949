// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/sweep_chart.h"


#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <utility>

#include "calc/char_conv.h"
#include "calc/portable_math.h"
#include "draw/sketch.h"
#include "draw/svg_writer.h"
#include "draw/title_block.h"

namespace {

constexpr double kMargin = 8.0;
constexpr double kTitleSize = 5.0;
constexpr double kTextSize = 3.2;
constexpr double kLineStep = kTextSize * 1.5;
constexpr double kPlotWidth = 130.0;
constexpr double kDiameterHeight = 70.0;
constexpr double kLengthHeight = 95.0;
constexpr double kPanelGap = 7.0;
constexpr double kTickLength = 1.5;
constexpr double kLabelGap = 1.0;  // the least space between two tick labels
constexpr double kLegendSample = 8.0;  // the length of a legend's line

using D = ChamberDesign;

const std::vector<ChartSeries> kDiameterSeries = {
    {"D0 = D1 header", [](const D& d) { return d.D1; }, Ink::kSeries1},
    {"D2 diffuser", [](const D& d) { return d.D2; }, Ink::kSeries2},
    {"D3 diffuser", [](const D& d) { return d.D3; }, Ink::kSeries3},
    {"D4 = D5 belly", [](const D& d) { return d.D4; }, Ink::kSeries4},
    {"D6 = D7 stinger", [](const D& d) { return d.D6; }, Ink::kSeries5},
};

// L56 and L67 are the same figure (the stinger is as long as the baffle
// cone): one line, which two would hide under each other.
const std::vector<ChartSeries> kLengthSeries = {
    {"L01 header", [](const D& d) { return d.L01; }, Ink::kSeries1},
    {"L12 diffuser cone 1", [](const D& d) { return d.L12; }, Ink::kSeries2},
    {"L23 diffuser cone 2", [](const D& d) { return d.L23; }, Ink::kSeries3},
    {"L34 diffuser cone 3", [](const D& d) { return d.L34; }, Ink::kSeries4},
    {"L45 belly", [](const D& d) { return d.L45; }, Ink::kSeries5},
    {"L56 = L67 baffle cone, stinger", [](const D& d) { return d.L56; }, Ink::kSeries6},
    {"LT total length", [](const D& d) { return d.TotalLength(); }, Ink::kSeries7},
};

// The x axis' title: the input with its unit.
std::string AxisTitle(const DesignInput& input) {
  const std::string_view field = input.field;
  if (field == "displacement") return "Displacement (cm\u00b3)";
  if (field == "exhaustDuration") return "Exhaust duration (\u00b0 of crankshaft rotation)";
  if (field == "portHeight") return "Exhaust port height (mm)";
  if (field == "portWidth") return "Exhaust port width (mm)";
  if (field == "exhaustInCylinder") return "Exhaust in cylinder (mm)";
  if (field == "power") return "Desired power (hp)";
  if (field == "rpm") return "Engine speed (rpm)";
  return "Horn coefficient";
}

// A value of the input with its unit: "125 cm\u00b3", "9800 rpm".
std::string Figure(const DesignInput& input, double value) {
  char digits[32];
  const auto end = tubrix::ToChars(std::begin(digits), std::end(digits), value).ptr;
  std::string text(digits, end);
  const std::string_view field = input.field;
  if (field == "displacement") return text + " cm\u00b3";
  if (field == "exhaustDuration") return text + "\u00b0";
  if (field == "power") return text + " hp";
  if (field == "rpm") return text + " rpm";
  if (field == "hornCoefficient") return text;
  return text + " mm";
}

// The input's value with its unit, for the note.
std::string WithUnit(const DesignInput& input, double value) {
  return std::string(input.label) + " " + Figure(input, value);
}

// The values of a sweep that share something: how many, of how many, and
// between which values of the input they lie.
struct ValueSpan {
  std::size_t count = 0;
  double low = 0.0;
  double high = 0.0;

  void Add(double value) {
    low = count == 0 ? value : std::min(low, value);
    high = count == 0 ? value : std::max(high, value);
    ++count;
  }
  // "at 3 of 21 values, from 50 hp to 60 hp", "at 1 of 21 values, 55 hp"
  std::string Text(const DesignInput& input, std::size_t of) const {
    std::string text = "at " + std::to_string(count) + " of " + std::to_string(of) + " values";
    if (count == 1 || low == high) return text + ", " + Figure(input, low);
    return text + ", from " + Figure(input, low) + " to " + Figure(input, high);
  }
};

// What the sweep's chart must not hide: each finding of its designs
// outside the model's range, with the values that have it, and the lines
// that break where a figure is not a number, as findings for the chart's
// warning box (FindingsBox).
std::vector<DesignFinding> SweepFindings(const DesignInput& input,
                                         const std::vector<SweepPoint>& points) {
  std::vector<std::pair<DesignFinding, ValueSpan>> found;
  std::vector<std::string> missing;
  ValueSpan withoutFigure;
  for (const SweepPoint& point : points) {
    if (point.refusal) continue;
    const double value = point.design.*input.member;
    for (const DesignFinding& finding : FindDesignProblems(point.design)) {
      auto same = std::find_if(found.begin(), found.end(),
                               [&](const auto& entry) { return entry.first.id == finding.id; });
      if (same == found.end()) same = found.insert(found.end(), {finding, {}});
      same->second.Add(value);
    }
    bool gap = false;
    for (const std::vector<ChartSeries>* panel : {&kDiameterSeries, &kLengthSeries}) {
      for (const ChartSeries& series : *panel) {
        if (std::isfinite(series.value(point.design))) continue;
        gap = true;
        const std::string name(series.legend.substr(0, series.legend.find(' ')));
        if (std::find(missing.begin(), missing.end(), name) == missing.end()) {
          missing.push_back(name);
        }
      }
    }
    if (gap) withoutFigure.Add(value);
  }
  std::vector<DesignFinding> findings;
  for (const auto& [finding, span] : found) {
    findings.push_back({finding.id, finding.section,
                        finding.id + " " + span.Text(input, points.size())});
  }
  if (withoutFigure.count > 0) {
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    findings.push_back({"figures-not-finite", "",
                        "no finite " + names + " " + withoutFigure.Text(input, points.size()) +
                            ": the lines break there"});
  }
  return findings;
}

// The decimals that multiples of the step need, or nothing past 12.
std::optional<int> StepDecimals(double step) {
  for (int decimals = 0; decimals <= 12; ++decimals) {
    const double scaled = step * tubrix::Pow(10.0, decimals);
    if (std::fabs(scaled - std::round(scaled)) <= 1e-9 * scaled) return decimals;
  }
  return std::nullopt;
}

// The most digits a tick's figure has in fixed point ("1250000", "0.0025").
constexpr int kMostFixedDigits = 7;

// The texts of an axis' ticks, all in one form chosen from the size of the
// figures and the step together: fixed point with the decimals the step
// needs, and no "-0", where that takes at most kMostFixedDigits digits;
// otherwise powers of ten ("1.00002e+15") with the fewest significant
// digits that write every tick to within a millionth of a step, so that
// no two ticks read alike.
std::vector<std::string> TickTexts(const ChartAxis& axis) {
  std::vector<std::string> texts;
  const double magnitude = std::max(std::fabs(axis.low), std::fabs(axis.high));
  const int whole =
      magnitude >= 1.0 ? static_cast<int>(std::floor(tubrix::Log10(magnitude))) + 1 : 1;
  const std::optional<int> decimals = StepDecimals(axis.step);
  if (decimals && whole + *decimals <= kMostFixedDigits) {
    for (const double tick : axis.ticks) {
      char text[64];
      std::snprintf(text, sizeof text, "%.*f", *decimals, tick);
      std::string result = text;
      if (result[0] == '-' && result.find_first_not_of("-0.") == std::string::npos) {
        result.erase(0, 1);
      }
      texts.push_back(result);
    }
    return texts;
  }
  for (int precision = 0; precision <= 16; ++precision) {
    texts.clear();
    bool exact = true;
    for (const double tick : axis.ticks) {
      char text[64];
      const auto end = tubrix::ToChars(std::begin(text), std::end(text), tick,
                                     std::chars_format::scientific, precision).ptr;
      // Built whole rather than assigned "0" afterwards, where GCC 12's
      // -Wrestrict misfires at -O3.
      texts.push_back(tick == 0.0 ? std::string(1, '0') : std::string(text, end));
      double read = 0.0;
      tubrix::FromChars(texts.back().data(), texts.back().data() + texts.back().size(), read);
      exact = exact && std::fabs(read - tick) <= axis.step * 1e-6;
    }
    if (exact) break;
  }
  return texts;
}

// Ticks at value low + i * step (no running sum) up to high.
std::vector<double> Ticks(double first, double high, double step) {
  std::vector<double> ticks;
  for (int i = 0; i < 100; ++i) {
    const double tick = first + static_cast<double>(i) * step;
    if (tick > high + step * 1e-9) break;
    ticks.push_back(std::fabs(tick) < step * 1e-9 ? 0.0 : tick);
  }
  return ticks;
}

// Widens a range of one value by 5 % either side (0 by 0.5), so that an axis
// can span it, and gives the round step of about `ticks` ticks over it;
// nothing when no finite step fits.
std::optional<double> SpreadStep(double& low, double& high, int ticks) {
  if (low == high) {
    const double half = low != 0.0 ? std::fabs(low) * 0.05 : 0.5;
    low -= half;
    high += half;
  }
  const double step = RoundStep(high - low, ticks);
  if (!std::isfinite(step) || !(step > 0.0)) return std::nullopt;
  return step;
}

// An axis whose ends are ticks, round values enclosing low..high.
std::optional<ChartAxis> EnclosingAxis(double low, double high, int ticks) {
  const std::optional<double> step = SpreadStep(low, high, ticks);
  if (!step) return std::nullopt;
  ChartAxis axis;
  axis.step = *step;
  axis.low = std::floor(low / *step) * *step;
  axis.high = std::ceil(high / *step) * *step;
  axis.ticks = Ticks(axis.low, axis.high, *step);
  if (!std::isfinite(axis.low) || !std::isfinite(axis.high) || axis.low == axis.high) {
    return std::nullopt;
  }
  return axis;
}

// An axis over low..high exactly, ticks at the round values inside it.
std::optional<ChartAxis> DataAxis(double low, double high, int ticks) {
  const std::optional<double> step = SpreadStep(low, high, ticks);
  if (!step) return std::nullopt;
  ChartAxis axis{low, high, *step, Ticks(std::ceil(low / *step - 1e-9) * *step, high, *step)};
  return axis;
}

// Whether the tick labels of an x axis drawn kPlotWidth wide stand apart.
bool LabelsFit(const ChartAxis& axis) {
  const std::vector<std::string> texts = TickTexts(axis);
  const auto at = [&](double value) { return (value - axis.low) / (axis.high - axis.low) * kPlotWidth; };
  for (std::size_t i = 1; i < texts.size(); ++i) {
    const double room = at(axis.ticks[i]) - at(axis.ticks[i - 1]);
    const double needed = (Sketch::TextWidth(texts[i - 1], kTextSize) +
                           Sketch::TextWidth(texts[i], kTextSize)) / 2.0 + kLabelGap;
    if (room < needed) return false;
  }
  return true;
}

// The x axis over low..high: about six ticks, fewer where their labels
// would run together.
std::optional<ChartAxis> LabelledAxis(double low, double high) {
  std::optional<ChartAxis> axis;
  for (int ticks = 6; ticks >= 2; --ticks) {
    axis = DataAxis(low, high, ticks);
    if (!axis || LabelsFit(*axis)) break;
  }
  return axis;
}

// The range of the panel's finite figures over the computed points.
std::optional<std::pair<double, double>> FigureRange(const std::vector<ChartSeries>& series,
                                                     const std::vector<SweepPoint>& points) {
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  for (const SweepPoint& point : points) {
    if (point.refusal) continue;
    for (const ChartSeries& line : series) {
      const double value = line.value(point.design);
      if (!std::isfinite(value)) continue;
      low = std::min(low, value);
      high = std::max(high, value);
    }
  }
  if (low > high) return std::nullopt;
  return std::make_pair(low, high);
}

class ChartBuilder {
 public:
  ChartBuilder(SweepChart& chart, Sketch& sketch) : chart_(chart), sketch_(sketch) {}

  void Panel(const ChartPanel& panel, bool xLabels) {
    sketch_.SetInk(Ink::kGuide);
    for (const double tick : panel.y.ticks) {
      const double y = SweepChart::Y(panel, tick);
      sketch_.Line({panel.left, y}, {panel.left + panel.width, y});
    }
    for (const double tick : chart_.x.ticks) {
      const double x = chart_.X(tick);
      sketch_.Line({x, panel.top}, {x, panel.top + panel.height});
    }
    sketch_.SetInk(Ink::kDimension);
    const double right = panel.left + panel.width;
    const double bottom = panel.top + panel.height;
    sketch_.Add(Path::Through({{panel.left, panel.top},
                               {right, panel.top},
                               {right, bottom},
                               {panel.left, bottom}},
                              true));
    const std::vector<std::string> yTexts = TickTexts(panel.y);
    for (std::size_t i = 0; i < panel.y.ticks.size(); ++i) {
      const double y = SweepChart::Y(panel, panel.y.ticks[i]);
      sketch_.Line({panel.left - kTickLength, y}, {panel.left, y});
      sketch_.Text({panel.left - kTickLength - 1.0, y + kTextSize * 0.35}, yTexts[i], kTextSize,
                   Align::kRight);
    }
    const std::vector<std::string> xTexts = TickTexts(chart_.x);
    double labelsEnd = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < chart_.x.ticks.size(); ++i) {
      const double x = chart_.X(chart_.x.ticks[i]);
      sketch_.Line({x, bottom}, {x, bottom + kTickLength});
      // A label that would touch the one before it is left out, should
      // even the widest step's labels not fit.
      const double half = Sketch::TextWidth(xTexts[i], kTextSize) / 2.0;
      if (xLabels && x - half >= labelsEnd + kLabelGap) {
        sketch_.Text({x, bottom + kTickLength + kTextSize + 0.5}, xTexts[i], kTextSize,
                     Align::kCentre);
        labelsEnd = x + half;
      }
    }
  }

  void Lines(const ChartPanel& panel, const std::vector<SweepPoint>& points) {
    for (const ChartSeries& series : panel.series) {
      std::vector<Point> run;
      const auto flush = [&] {
        if (run.size() == 1) {
          // A lone point between gaps: a dot, so that it is not lost.
          Path dot;
          dot.segments.push_back(Arc{run[0], 0.6, 0.0, 360.0});
          dot.closed = true;
          dot.filled = true;
          chart_.drawing.Add(series.ink, dot);
        } else if (run.size() > 1) {
          chart_.drawing.Add(series.ink, Path::Through(run, false));
        }
        run.clear();
      };
      for (const SweepPoint& point : points) {
        const double value = point.refusal ? NAN : series.value(point.design);
        if (!std::isfinite(value)) {
          flush();
          continue;
        }
        run.push_back({chart_.X(point.design.*range_->input->member), SweepChart::Y(panel, value)});
      }
      flush();
    }
  }

  void Legend(const ChartPanel& panel) {
    const double x = panel.left + panel.width + 6.0;
    double y = panel.top + kTextSize;
    for (const ChartSeries& series : panel.series) {
      sketch_.SetInk(series.ink);
      sketch_.Line({x, y - kTextSize * 0.35}, {x + kLegendSample, y - kTextSize * 0.35});
      sketch_.Text({x + kLegendSample + 2.0, y}, series.legend, kTextSize);
      y += kLineStep;
    }
  }

  const SweepRange* range_ = nullptr;

 private:
  SweepChart& chart_;
  Sketch& sketch_;
};

double LegendWidth() {
  double width = 0.0;
  for (const auto* list : {&kDiameterSeries, &kLengthSeries}) {
    for (const ChartSeries& series : *list) {
      width = std::max(width, Sketch::TextWidth(series.legend, kTextSize));
    }
  }
  return 6.0 + kLegendSample + 2.0 + width;
}

std::string Shortest(double value) {
  char digits[32];
  const auto end = tubrix::ToChars(std::begin(digits), std::end(digits), value).ptr;
  return std::string(digits, end);
}

// "from 0 to 125 in ticks of 25"
std::string AxisText(const ChartAxis& axis) {
  std::string text = "from ";
  text.append(Shortest(axis.low)).append(" to ").append(Shortest(axis.high));
  return text.append(", ticks every ").append(Shortest(axis.step));
}

std::string Description(const SweepChart& chart) {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on
  // "literal" + std::string once this is inlined.
  std::string text;
  for (const std::string& line : chart.note) text.append(line).append(" ");
  if (!chart.findings.empty()) {
    text.append(kOutsideRangeHeading);
    for (const DesignFinding& finding : chart.findings) text.append(" ").append(finding.text).append(";");
    text.back() = '.';
    text.append(" ");
  }
  text.append("Across: ").append(chart.xTitle).append(" ").append(AxisText(chart.x));
  text.append(". Up: diameters ").append(AxisText(chart.diameters.y));
  text.append(" mm, lengths ").append(AxisText(chart.lengths.y)).append(" mm. ");
  for (const ChartPanel* panel : {&chart.diameters, &chart.lengths}) {
    text.append(panel == &chart.diameters ? "Diameters (mm):" : "Lengths (mm):");
    for (const ChartSeries& series : panel->series) text.append(" ").append(series.legend).append(";");
    text.back() = '.';
    text.append(" ");
  }
  return text;
}

}  // namespace

double SweepChart::X(double value) const {
  return diameters.left + (value - x.low) / (x.high - x.low) * diameters.width;
}

double SweepChart::Y(const ChartPanel& panel, double millimetres) {
  return panel.top + panel.height - (millimetres - panel.y.low) / (panel.y.high - panel.y.low) *
                                        panel.height;
}

std::optional<SweepChart> ChartSweep(const ChamberDesign& design, const SweepRange& range,
                                     std::string& why) {
  if (std::optional<std::string> refused = ValidateFixedInputs(design, *range.input)) {
    why = std::move(*refused);
    return std::nullopt;
  }
  std::vector<double> values;
  SweepValues(range, values);  // checked when the range was read
  const std::vector<SweepPoint> points = ComputeSweep(design, *range.input, values);
  std::string unchartable;
  std::optional<SweepChart> chart =
      BuildSweepChart(range, points, design.*range.input->member, unchartable);
  if (!chart) why = "this sweep cannot be charted: " + unchartable;
  return chart;
}

std::optional<SweepChart> BuildSweepChart(const SweepRange& range,
                                          const std::vector<SweepPoint>& points, double current,
                                          std::string& why) {
  const DesignInput& input = *range.input;
  const auto computed = std::find_if(points.begin(), points.end(),
                                     [](const SweepPoint& point) { return !point.refusal; });
  if (computed == points.end()) {
    why = "no value of the sweep gives a design to chart";
    return std::nullopt;
  }
  SweepChart chart;
  const auto diameters = FigureRange(kDiameterSeries, points);
  const auto lengths = FigureRange(kLengthSeries, points);
  const double first = points.front().design.*input.member;
  const double last = points.back().design.*input.member;
  const std::optional<ChartAxis> x = LabelledAxis(std::min(first, last), std::max(first, last));
  const std::optional<ChartAxis> yd =
      diameters ? EnclosingAxis(diameters->first, diameters->second, 5) : std::nullopt;
  const std::optional<ChartAxis> yl =
      lengths ? EnclosingAxis(lengths->first, lengths->second, 6) : std::nullopt;
  if (!x || !yd || !yl) {
    why = "the figures of this sweep are not finite or too large to chart";
    return std::nullopt;
  }
  chart.x = *x;

  std::string quantity = AxisTitle(input);
  quantity = quantity.substr(0, quantity.find(" ("));
  quantity[0] = static_cast<char>(quantity[0] - 'A' + 'a');
  chart.title = "Tubrix chamber dimensions against " + quantity;
  chart.xTitle = AxisTitle(input);
  std::string others = "Other inputs:";
  const ChamberDesign& base = computed->design;
  for (const DesignInput& other : kDesignInputs) {
    if (&other == &input) continue;
    others += " " + WithUnit(other, base.*other.member) + ",";
  }
  others.back() = '.';
  // Two lines of the note: the inputs, split after the fourth.
  const std::size_t split = others.find(',', others.find(',', others.find(',') + 1) + 1);
  chart.note.push_back(others.substr(0, split + 1));
  chart.note.push_back(others.substr(split + 2));
  const long refused = std::count_if(points.begin(), points.end(),
                                     [](const SweepPoint& point) { return point.refusal; });
  if (refused > 0) {
    chart.note.push_back(std::to_string(refused) + " of " + std::to_string(points.size()) +
                         " values are outside the model's domain and left out.");
  }

  double width = 0.0;
  width = std::max(width, Sketch::TextWidth(chart.title, kTitleSize));
  for (const std::string& line : chart.note) {
    width = std::max(width, Sketch::TextWidth(line, kTextSize));
  }
  // The y axes' labels stand between the axis and its title, which is
  // turned upright beside the margin: room for the widest of them.
  double widestLabel = 0.0;
  for (const ChartAxis* axis : {&*yd, &*yl}) {
    for (const std::string& text : TickTexts(*axis)) {
      widestLabel = std::max(widestLabel, Sketch::TextWidth(text, kTextSize));
    }
  }
  const double left =
      std::max(kMargin + 18.0, kMargin + kTextSize + 1.5 + widestLabel + kTickLength + 1.0);
  width = std::max(width, left - kMargin + kPlotWidth + LegendWidth()) + 2.0 * kMargin;
  chart.findings = SweepFindings(input, points);
  const Drawing box = FindingsBox(chart.findings, kTextSize, width - 2.0 * kMargin);
  const double notesEnd = kMargin + kTitleSize + static_cast<double>(chart.note.size()) * kLineStep;
  const double top = notesEnd + (box.height > 0.0 ? box.height + kLineStep : 0.0) + 9.0;
  chart.diameters = {left, top, kPlotWidth, kDiameterHeight, *yd, kDiameterSeries};
  chart.lengths = {left, top + kDiameterHeight + kPanelGap, kPlotWidth, kLengthHeight, *yl,
                   kLengthSeries};
  const double bottom = chart.lengths.top + chart.lengths.height;
  chart.drawing.width = width;
  chart.drawing.height = bottom + kTickLength + 2.0 * kLineStep + 2.0 + kMargin;

  Sketch sketch(chart.drawing);
  double y = kMargin + kTitleSize;
  sketch.Text({kMargin, y}, chart.title, kTitleSize);
  for (const std::string& line : chart.note) {
    y += kLineStep;
    sketch.Text({kMargin, y}, line, kTextSize);
  }
  if (box.height > 0.0) chart.drawing.Append(box, {kMargin, notesEnd + kLineStep});
  ChartBuilder builder(chart, sketch);
  builder.range_ = &range;
  builder.Panel(chart.diameters, false);
  builder.Panel(chart.lengths, true);
  sketch.TextUp({kMargin + kTextSize, chart.diameters.top + chart.diameters.height / 2.0 +
                                          Sketch::TextWidth("Diameter (mm)", kTextSize) / 2.0},
                "Diameter (mm)", kTextSize);
  sketch.TextUp({kMargin + kTextSize, chart.lengths.top + chart.lengths.height / 2.0 +
                                          Sketch::TextWidth("Length (mm)", kTextSize) / 2.0},
                "Length (mm)", kTextSize);
  sketch.Text({left + kPlotWidth / 2.0, bottom + kTickLength + 2.0 * kLineStep + 1.0},
              AxisTitle(input), kTextSize, Align::kCentre);
  if (current >= chart.x.low && current <= chart.x.high) {
    const double at = chart.X(current);
    sketch.SetInk(Ink::kMark);
    sketch.Line({at, chart.diameters.top}, {at, bottom});
    char digits[32];
    const auto end = tubrix::ToChars(std::begin(digits), std::end(digits), current).ptr;
    // Over the line, but kept above the plot, clear of the y axis' labels.
    const std::string label = "current " + std::string(digits, end);
    const double half = Sketch::TextWidth(label, kTextSize) / 2.0;
    const double centre = std::clamp(at, left + half, left + kPlotWidth - half);
    sketch.Text({centre, chart.diameters.top - 1.5}, label, kTextSize, Align::kCentre);
  }
  builder.Lines(chart.diameters, points);
  builder.Lines(chart.lengths, points);
  builder.Legend(chart.diameters);
  builder.Legend(chart.lengths);
  return chart;
}

std::optional<std::string> RenderSweepChartSvg(const SweepChart& chart) {
  return WriteSvg(chart.drawing, {chart.title, Description(chart), true});
}
