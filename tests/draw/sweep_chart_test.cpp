// SPDX-License-Identifier: GPL-3.0-or-later
// The sweep chart read back from its SVG: the panels' frames and ticks, the
// axes' ranges that the document names, and every point of every line
// where an independent mapping of ComputeChamber's figures puts it. Also
// checks that the chart the README shows (docs/sweep-rpm.svg) is still
// what tubrix-draw draws.

#include "draw/sweep_chart.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <variant>
#include <cstdio>
#include <optional>
#include <tuple>
#include <utility>
#include <cmath>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "calc/compute_chamber.h"
#include "draw/sketch.h"
#include "tests/draw/svg_document.h"

namespace {

constexpr double kTolerance = 1e-6;  // mm; the SVG holds the model's doubles

struct SvgPath {
  std::string stroke;  // "rgb(25%,25%,25%)"
  double width = 0.0;  // mm
  std::vector<Point> points;
  bool closed = false;
};

std::string StyleValue(const std::string& style, const std::string& name) {
  const std::size_t at = style.find(";" + name + ":") != std::string::npos
                             ? style.find(";" + name + ":") + 1
                             : (style.starts_with(name + ":") ? 0 : std::string::npos);
  if (at == std::string::npos) return {};
  const std::size_t start = at + name.size() + 1;
  return style.substr(start, style.find(';', start) - start);
}

// The points of "M x y L x y ... Z"; curves do not occur in the chart's
// lines, frames and ticks.
SvgPath ReadPath(xmlNode* node) {
  SvgPath path;
  const std::string style = AttributeOf(node, "style");
  path.stroke = StyleValue(style, "stroke");
  const std::string width = StyleValue(style, "stroke-width");
  path.width = width.empty() ? 0.0 : std::stod(width);
  const std::string d = AttributeOf(node, "d");
  std::vector<double> numbers;
  for (std::size_t at = 0; at < d.size();) {
    if (d[at] == 'Z') path.closed = true;
    if (d[at] == '-' || (d[at] >= '0' && d[at] <= '9') || d[at] == '.') {
      double value = 0.0;
      const auto [end, error] = std::from_chars(d.data() + at, d.data() + d.size(), value);
      numbers.push_back(value);
      at = static_cast<std::size_t>(end - d.data());
      continue;
    }
    ++at;
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
    path.points.push_back({numbers[i], numbers[i + 1]});
  }
  // A closed path ends with a move back to its start: not a point of its own.
  if (path.closed && path.points.size() > 1) path.points.pop_back();
  return path;
}

// A <line> as a path of its two points.
SvgPath ReadLine(xmlNode* node) {
  SvgPath path;
  const std::string style = AttributeOf(node, "style");
  path.stroke = StyleValue(style, "stroke");
  path.width = std::stod(StyleValue(style, "stroke-width"));
  path.points = {{std::stod(AttributeOf(node, "x1")), std::stod(AttributeOf(node, "y1"))},
                 {std::stod(AttributeOf(node, "x2")), std::stod(AttributeOf(node, "y2"))}};
  return path;
}

// Every stroked path and line on the chart, in the order they are drawn.
void CollectPaths(xmlNode* node, std::vector<SvgPath>& paths) {
  for (xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (IsElement(child, "path") &&
        AttributeOf(child, "style").find("stroke:none") == std::string::npos) {
      paths.push_back(ReadPath(child));
    }
    if (IsElement(child, "line")) paths.push_back(ReadLine(child));
    CollectPaths(child, paths);
  }
}

// "from A to B, ticks every S" after `label` in the description.
struct Axis {
  double low = NAN;
  double high = NAN;
  double step = NAN;
};

Axis ReadAxis(const std::string& desc, const std::string& label) {
  Axis axis;
  std::size_t at = desc.find(label + " from ");
  if (at == std::string::npos) return axis;
  double* targets[] = {&axis.low, &axis.high, &axis.step};
  at += label.size() + 6;
  for (double* target : targets) {
    const auto [end, error] = std::from_chars(desc.data() + at, desc.data() + desc.size(), *target);
    at = static_cast<std::size_t>(end - desc.data());
    at = desc.find_first_of("-0123456789", at);
  }
  return axis;
}

struct Frame {
  double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
};

// What the chart file says, read back.
struct ReadChart {
  bool wellFormed = false;
  std::string width, height, title, desc;
  std::vector<SvgPath> paths;
  std::vector<Frame> frames;  // the panels' boxes, top first
};

constexpr const char* kFrameInk = "rgb(25%,25%,25%)";

ReadChart Read(const std::string& bytes) {
  ReadChart chart;
  const SvgDocument document = ParseSvg(bytes);
  if (!document) return chart;
  chart.wellFormed = true;
  xmlNode* root = xmlDocGetRootElement(document.get());
  chart.width = AttributeOf(root, "width");
  chart.height = AttributeOf(root, "height");
  for (xmlNode* child = root->children; child != nullptr; child = child->next) {
    if (IsElement(child, "title")) chart.title = TextOf(child);
    if (IsElement(child, "desc")) chart.desc = TextOf(child);
  }
  CollectPaths(root, chart.paths);
  for (const SvgPath& path : chart.paths) {
    if (path.stroke == kFrameInk && path.closed && path.points.size() == 4) {
      chart.frames.push_back(
          {path.points[0].x, path.points[0].y, path.points[2].x, path.points[2].y});
    }
  }
  return chart;
}

std::string ChartSvg(const std::string& sweep, double current) {
  SweepRange range;
  const std::size_t equals = sweep.find('=');
  range.input = FindDesignInput(sweep.substr(0, equals));
  std::sscanf(sweep.c_str() + equals + 1, "%lf:%lf:%lf", &range.from, &range.to, &range.step);
  std::vector<double> values;
  if (SweepValues(range, values)) return {};
  const ChamberDesign base;
  std::string why;
  const std::optional<SweepChart> chart =
      BuildSweepChart(range, ComputeSweep(base, *range.input, values), current, why);
  if (!chart) return {};
  return RenderSweepChartSvg(*chart).value_or("");
}

bool IsRound(double step) {
  const double power = std::pow(10.0, std::floor(std::log10(step)));
  for (const double round : {1.0, 2.0, 2.5, 5.0}) {
    if (std::fabs(step / power - round) < 1e-9) return true;
  }
  return false;
}

bool IsMultiple(double value, double step) {
  return std::fabs(value / step - std::round(value / step)) < 1e-9;
}

TEST(RoundStep, IsOneTwoTwoAndAHalfOrFiveTimesAPowerOfTen) {
  EXPECT_EQ(RoundStep(5000, 6), 1000);
  EXPECT_EQ(RoundStep(125, 5), 25);
  EXPECT_EQ(RoundStep(1400, 6), 250);
  EXPECT_EQ(RoundStep(35, 6), 10);
  EXPECT_EQ(RoundStep(0.9, 5), 0.2);
  EXPECT_DOUBLE_EQ(RoundStep(0.03, 6), 0.005);
}

class SmallSweep : public testing::Test {
 protected:
  void SetUp() override {
    chart_ = Read(ChartSvg("rpm=8000:13000:2500", 9800));
    ASSERT_TRUE(chart_.wellFormed);
    ASSERT_EQ(chart_.frames.size(), 2u);
    x_ = ReadAxis(chart_.desc, "Across: Engine speed (rpm)");
    diameters_ = ReadAxis(chart_.desc, "diameters");
    lengths_ = ReadAxis(chart_.desc, "lengths");
    for (const double rpm : {8000.0, 10500.0, 13000.0}) {
      ChamberDesign design;
      design.rpm = rpm;
      ComputeChamber(design);
      designs_.push_back(design);
    }
  }

  // Where a speed and a figure lie in a panel's frame, the axis' ends at
  // its edges.
  double X(double rpm) const {
    const Frame& f = chart_.frames[0];
    return f.left + (rpm - x_.low) / (x_.high - x_.low) * (f.right - f.left);
  }
  static double Y(const Frame& f, const Axis& axis, double mm) {
    return f.bottom - (mm - axis.low) / (axis.high - axis.low) * (f.bottom - f.top);
  }

  ReadChart chart_;
  Axis x_, diameters_, lengths_;
  std::vector<ChamberDesign> designs_;
};

// Two panels one above the other, sharing the x axis; each axis runs
// between round ticks that enclose its figures.
TEST_F(SmallSweep, PanelsShareARoundXAxis) {
  const Frame& upper = chart_.frames[0];
  const Frame& lower = chart_.frames[1];
  EXPECT_EQ(upper.left, lower.left);
  EXPECT_EQ(upper.right, lower.right);
  EXPECT_LT(upper.bottom, lower.top);
  EXPECT_EQ(chart_.title, "Tubrix chamber dimensions against engine speed");
  EXPECT_EQ(x_.low, 8000);
  EXPECT_EQ(x_.high, 13000);
  EXPECT_EQ(x_.step, 1000);
  // A tick below each panel at every 1000 rpm, nowhere else.
  for (const Frame& frame : chart_.frames) {
    std::vector<double> ticks;
    for (const SvgPath& path : chart_.paths) {
      if (path.stroke == kFrameInk && path.points.size() == 2 &&
          path.points[0].x == path.points[1].x && std::fabs(path.points[0].y - frame.bottom) < 1e-9 &&
          path.points[1].y > frame.bottom) {
        ticks.push_back(path.points[0].x);
      }
    }
    ASSERT_EQ(ticks.size(), 6u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      EXPECT_NEAR(ticks[i], X(8000.0 + 1000.0 * static_cast<double>(i)), kTolerance);
    }
  }
}

TEST_F(SmallSweep, YAxesEncloseTheFiguresBetweenRoundTicks) {
  for (const Axis& axis : {diameters_, lengths_}) {
    EXPECT_TRUE(IsRound(axis.step)) << axis.step;
    EXPECT_TRUE(IsMultiple(axis.low, axis.step)) << axis.low;
    EXPECT_TRUE(IsMultiple(axis.high, axis.step)) << axis.high;
    EXPECT_LE((axis.high - axis.low) / axis.step, 10.0);
  }
  for (const ChamberDesign& d : designs_) {
    for (const double mm : {d.D1, d.D2, d.D3, d.D4, d.D6}) {
      EXPECT_GE(mm, diameters_.low);
      EXPECT_LE(mm, diameters_.high);
    }
    for (const double mm : {d.L01, d.L12, d.L23, d.L34, d.L45, d.L56, d.TotalLength()}) {
      EXPECT_GE(mm, lengths_.low);
      EXPECT_LE(mm, lengths_.high);
    }
  }
  // The figures fill the panels: not more than one step of room at either end.
  EXPECT_GT(designs_[0].D4, diameters_.high - diameters_.step);
  EXPECT_GT(designs_[0].TotalLength(), lengths_.high - lengths_.step);
}

// One path per series through every point of it, in the colour of its
// legend entry; the legend lists the series in the same order.
TEST_F(SmallSweep, OnePathPerSeriesThroughEveryPoint) {
  using Figure = double (*)(const ChamberDesign&);
  const std::vector<Figure> diameterFigures = {
      [](const ChamberDesign& d) { return d.D0; }, [](const ChamberDesign& d) { return d.D2; },
      [](const ChamberDesign& d) { return d.D3; }, [](const ChamberDesign& d) { return d.D5; },
      [](const ChamberDesign& d) { return d.D7; }};
  const std::vector<Figure> lengthFigures = {
      [](const ChamberDesign& d) { return d.L01; },
      [](const ChamberDesign& d) { return d.L12; },
      [](const ChamberDesign& d) { return d.L23; },
      [](const ChamberDesign& d) { return d.L34; },
      [](const ChamberDesign& d) { return d.L45; },
      [](const ChamberDesign& d) { return d.L67; },
      [](const ChamberDesign& d) { return (d.tunedLength - d.exhaustInCylinder) + d.L67; }};
  std::vector<const SvgPath*> lines;    // the series: a point per speed
  std::vector<const SvgPath*> samples;  // the legend's short lines
  for (const SvgPath& path : chart_.paths) {
    if (path.width != 0.5) continue;
    (path.points[0].x < chart_.frames[0].right ? lines : samples).push_back(&path);
  }
  ASSERT_EQ(lines.size(), diameterFigures.size() + lengthFigures.size());
  ASSERT_EQ(samples.size(), lines.size());
  // The legends list their entries from the top down.
  std::sort(samples.begin(), samples.end(),
            [](const SvgPath* a, const SvgPath* b) { return a->points[0].y < b->points[0].y; });
  std::size_t series = 0;
  for (const auto& [frame, axis, figures] :
       {std::tuple{chart_.frames[0], diameters_, diameterFigures},
        std::tuple{chart_.frames[1], lengths_, lengthFigures}}) {
    for (const Figure figure : figures) {
      const SvgPath* found = nullptr;
      for (const SvgPath* line : lines) {
        bool matches = line->points.size() == designs_.size();
        for (std::size_t i = 0; i < designs_.size(); ++i) {
          matches = matches &&
                    std::fabs(line->points[i].x - X(designs_[i].rpm)) < kTolerance &&
                    std::fabs(line->points[i].y - Y(frame, axis, figure(designs_[i]))) < kTolerance;
        }
        if (matches) {
          EXPECT_EQ(found, nullptr) << "two lines for series " << series;
          found = line;
        }
      }
      ASSERT_NE(found, nullptr) << "no line through the points of series " << series;
      EXPECT_EQ(found->stroke, samples[series]->stroke) << "legend entry " << series;
      ++series;
    }
  }
  // Within a panel, every line has a colour of its own.
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const bool upper = i < diameterFigures.size();
    for (std::size_t j = i + 1; j < samples.size(); ++j) {
      if ((j < diameterFigures.size()) != upper) continue;
      EXPECT_NE(samples[i]->stroke, samples[j]->stroke) << "legend entries " << i << ", " << j;
    }
  }
}

// The current speed is a vertical line across both panels, when it lies in
// the range.
TEST(SweepChart, MarksTheCurrentValueInRange) {
  const auto marker = [](const ReadChart& chart) -> const SvgPath* {
    for (const SvgPath& path : chart.paths) {
      if (path.stroke == "rgb(0%,0%,0%)" && path.points.size() == 2 &&
          path.points[0].y == chart.frames[0].top && path.points[1].y == chart.frames[1].bottom) {
        return &path;
      }
    }
    return nullptr;
  };
  const ReadChart in = Read(ChartSvg("rpm=8000:13000:2500", 9800));
  ASSERT_EQ(in.frames.size(), 2u);
  const SvgPath* line = marker(in);
  ASSERT_NE(line, nullptr);
  const Frame& f = in.frames[0];
  EXPECT_NEAR(line->points[0].x, f.left + (9800.0 - 8000.0) / 5000.0 * (f.right - f.left),
              kTolerance);
  EXPECT_EQ(line->points[1].x, line->points[0].x);
  const ReadChart out = Read(ChartSvg("rpm=8000:13000:2500", 14000));
  ASSERT_EQ(out.frames.size(), 2u);
  EXPECT_EQ(marker(out), nullptr);
}

// Values outside the model's domain are gaps in the lines, and the note
// says how many.
TEST(SweepChart, LeavesOutRefusedValues) {
  const ReadChart chart = Read(ChartSvg("port-width=-10:40:10", 35));
  ASSERT_TRUE(chart.wellFormed);
  EXPECT_NE(chart.desc.find("2 of 6 values are outside the model's domain and left out."),
            std::string::npos)
      << chart.desc;
  // The lengths do not change with the port: their lines are written as
  // one segment, from the first computed value to the last.
  ASSERT_EQ(chart.frames.size(), 2u);
  const Frame& f = chart.frames[0];
  const double width = f.right - f.left;
  int lines = 0;
  for (const SvgPath& path : chart.paths) {
    if (path.width == 0.5 && path.points[0].x < f.right) {
      ++lines;
      EXPECT_NEAR(path.points.front().x, f.left + (10.0 - -10.0) / 50.0 * width, kTolerance);
      EXPECT_NEAR(path.points.back().x, f.right, kTolerance);
    }
  }
  EXPECT_EQ(lines, 12);
}

// What the chart says of values outside the model's range and of figures
// that are not a number: framed in the warning ink under the note, and in
// the document's description.
struct ChartFindingsCase {
  const char* sweep;
  std::vector<std::string> said;  // in the description, each
  bool warned;                    // a warning box at all
};

class ChartFindings : public testing::TestWithParam<ChartFindingsCase> {};

TEST_P(ChartFindings, NameTheValuesTheyConcern) {
  const ChartFindingsCase& c = GetParam();
  const std::string bytes = ChartSvg(c.sweep, 0.0);
  const ReadChart chart = Read(bytes);
  ASSERT_TRUE(chart.wellFormed) << c.sweep;
  for (const std::string& text : c.said) {
    EXPECT_NE(chart.desc.find(text), std::string::npos) << c.sweep << ": " << chart.desc;
  }
  EXPECT_EQ(chart.desc.find("outside the range the model was made for") != std::string::npos,
            c.warned)
      << chart.desc;
  // The box is drawn: its heading in the warning red, above the upper panel.
  const std::size_t heading = bytes.find("WARNING");
  EXPECT_EQ(heading != std::string::npos, c.warned);
  ASSERT_EQ(chart.frames.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    SweepChart, ChartFindings,
    testing::Values(
        // Every value far above what 125 cc make: the third cone narrows.
        ChartFindingsCase{"power=50:60:5",
                          {"diffuser-cone-3-not-widening at 3 of 3 values, from 50 hp to 60 hp"},
                          true},
        // Only the last value: one value named, not a span.
        ChartFindingsCase{"power=20:50:30",
                          {"diffuser-cone-3-not-widening at 1 of 2 values, 50 hp"},
                          true},
        // No power at all: the diffuser's middle diameters are not numbers,
        // and their lines break there.
        ChartFindingsCase{"power=-10:30:10",
                          {"no finite D2, D3 at 3 of 5 values, from -10 hp to 10 hp: the lines "
                           "break there"},
                          true},
        // The wider speeds leave the belly's ratio at both ends.
        ChartFindingsCase{"rpm=8000:13000:2500",
                          {"belly-ratio-outside-range at 2 of 3 values, from 8000 rpm to 13000 rpm",
                           "diffuser-taper-outside-range at 1 of 3 values, 13000 rpm"},
                          true},
        // Speeds within the model's range: nothing to say.
        ChartFindingsCase{"rpm=9000:11000:500", {}, false}),
    [](const testing::TestParamInfo<ChartFindingsCase>& param) {
      std::string name = param.param.sweep;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

SweepRange RangeOf(const std::string& sweep) {
  SweepRange range;
  const std::size_t equals = sweep.find('=');
  range.input = FindDesignInput(sweep.substr(0, equals));
  std::sscanf(sweep.c_str() + equals + 1, "%lf:%lf:%lf", &range.from, &range.to, &range.step);
  return range;
}

// A line of text's box on the drawing, from the font's own advance widths:
// the em's ascent above the baseline, its descent below.
struct TextBox {
  std::string text;
  double left, right, top, bottom;
};

std::vector<TextBox> HorizontalTexts(const Drawing& drawing) {
  std::vector<TextBox> boxes;
  for (const Shape& shape : drawing.Shapes()) {
    const Text* text = std::get_if<Text>(&shape.geometry);
    if (text == nullptr || text->rotationDegrees != 0.0) continue;
    const double width = Sketch::TextWidth(text->text, text->size);
    const double left = text->align == Align::kLeft     ? text->at.x
                        : text->align == Align::kCentre ? text->at.x - width / 2.0
                                                        : text->at.x - width;
    boxes.push_back({text->text, left, left + width, text->at.y - 0.8 * text->size,
                     text->at.y + 0.25 * text->size});
  }
  return boxes;
}

class TickLabels : public testing::TestWithParam<const char*> {};

// The x axis' labels, the texts on its row: no two touch, no two read
// alike, and each writes its tick to within a millionth of the step,
// whatever the size of the values against the step. No other text on the
// chart overlaps another either.
TEST_P(TickLabels, StandApartAndReadAsTheirTicks) {
  const SweepRange range = RangeOf(GetParam());
  std::vector<double> values;
  ASSERT_EQ(SweepValues(range, values), std::nullopt);
  std::string why;
  const std::optional<SweepChart> chart =
      BuildSweepChart(range, ComputeSweep(ChamberDesign(), *range.input, values), 0.0, why);
  ASSERT_TRUE(chart) << why;
  const double row = chart->lengths.top + chart->lengths.height + 1.5 + 3.2 + 0.5;
  std::vector<TextBox> labels;
  const std::vector<TextBox> boxes = HorizontalTexts(chart->drawing);
  for (const TextBox& box : boxes) {
    if (std::fabs(box.bottom - 0.25 * 3.2 - row) < 1e-9) labels.push_back(box);
  }
  ASSERT_GE(labels.size(), 2u);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    double read = NAN;
    const std::string& text = labels[i].text;
    std::from_chars(text.data(), text.data() + text.size(), read);
    const double tick = chart->x.low + ((labels[i].left + labels[i].right) / 2.0 -
                                        chart->lengths.left) / chart->lengths.width *
                                           (chart->x.high - chart->x.low);
    EXPECT_NEAR(read, tick, chart->x.step * 1e-6 + std::fabs(tick) * 1e-12) << text;
    if (i > 0) {
      EXPECT_GE(labels[i].left, labels[i - 1].right) << labels[i - 1].text << " and " << text;
      EXPECT_NE(labels[i].text, labels[i - 1].text);
    }
  }
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      const bool overlap = boxes[i].left < boxes[j].right && boxes[j].left < boxes[i].right &&
                           boxes[i].top < boxes[j].bottom && boxes[j].top < boxes[i].bottom;
      EXPECT_FALSE(overlap) << boxes[j].text << " and " << boxes[i].text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, TickLabels,
    testing::Values("rpm=8000:13000:250", "power=0:0.003:0.001",
                    "exhaust-in-cylinder=1e15:1.0000000001e15:100000",
                    "exhaust-in-cylinder=1e15:1.0000000001e15:1000",
                    "exhaust-in-cylinder=1e70:1e70:1", "exhaust-in-cylinder=-1e6:1e6:1000",
                    "horn-coefficient=1.000001:1.000002:0.0000001", "exhaust-in-cylinder=1e-7:3e-7:1e-8",
                    "rpm=123456789:123456799:1"),
    [](const auto& param) {
      std::string name;
      for (const char c : std::string(param.param)) name += std::isalnum(c) ? c : '_';
      return name;
    });

// docs/sweep-rpm.svg, the chart the README shows, is the chart drawn now,
// to the byte: our own writer and the font's own widths make the same
// bytes on every machine.
TEST(SweepChart, ReadmeChartIsCurrent) {
  std::ifstream in(TUBRIX_DOCS_DIR "/sweep-rpm.svg", std::ios::binary);
  ASSERT_TRUE(in) << TUBRIX_DOCS_DIR "/sweep-rpm.svg is missing";
  const std::string committed(std::istreambuf_iterator<char>(in), {});
  ASSERT_TRUE(Read(committed).wellFormed);
  EXPECT_TRUE(committed == ChartSvg("rpm=9000:11000:100", 9800))
      << "make it again: tubrix-draw --sweep rpm=9000:11000:100 -o docs/sweep-rpm.svg";
}

}  // namespace
