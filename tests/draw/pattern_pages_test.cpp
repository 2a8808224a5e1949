// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern pages as the layout hands them to a PDF writer: a piece's
// outline may be turned on its pages while its figures stay upright, and
// the sides the figures name (the edge a weld gap is taken off, a pipe's
// top and bottom ends) must be the sides the turned outline shows them on.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "calc/chamber_design.h"
#include "calc/chamber_development.h"
#include "calc/compute_chamber.h"
#include "draw/chamber_pages.h"
#include "draw/pattern_view.h"

namespace {

// Each piece's pattern as it first reaches a page: the drawing that holds
// its cut outline and its figures, known by their first line ("3 of 7 ...").
class PatternRecorder : public PageSink {
 public:
  void BeginPage(double, double) override {}
  void EndPage() override {}
  void Draw(const Drawing& drawing, Point, const std::optional<PageClip>&) override {
    bool cut = false;
    int piece = 0;
    static const std::regex kFirstLine("^([0-9]+) of [0-9]+  ");
    for (const Shape& shape : drawing.Shapes()) {
      cut = cut || (shape.ink == Ink::kCut && std::holds_alternative<Path>(shape.geometry));
      std::smatch number;
      if (const Text* text = std::get_if<Text>(&shape.geometry);
          text && std::regex_search(text->text, number, kFirstLine)) {
        piece = std::stoi(number[1]);
      }
    }
    if (cut && piece != 0 && !patterns.contains(piece)) patterns.emplace(piece, drawing);
  }

  std::map<int, Drawing> patterns;
};

const Path& CutPath(const Drawing& drawing) {
  for (const Shape& shape : drawing.Shapes()) {
    const Path* path = std::get_if<Path>(&shape.geometry);
    if (path && shape.ink == Ink::kCut) return *path;
  }
  ADD_FAILURE() << "no cut outline";
  static const Path none;
  return none;
}

std::string AllText(const Drawing& drawing) {
  std::string all;
  for (const Shape& shape : drawing.Shapes()) {
    if (const Text* text = std::get_if<Text>(&shape.geometry)) all += text->text + "\n";
  }
  return all;
}

// The straight edges of an outline: each one's midpoint.
std::vector<Point> EdgeMidpoints(const Path& path) {
  std::vector<Point> midpoints;
  for (const auto& segment : path.segments) {
    if (const Line* line = std::get_if<Line>(&segment)) {
      midpoints.push_back({(line->from.x + line->to.x) / 2.0, (line->from.y + line->to.y) / 2.0});
    } else {
      midpoints.push_back({std::nan(""), std::nan("")});
    }
  }
  return midpoints;
}

// Where the edge at `index` of the outline lies from the middle of its
// straight edges (a sector's axis, a rectangle's centre), as the page shows
// it (y downwards): the side it faces.
std::string SideOf(const Path& path, std::size_t index) {
  const std::vector<Point> midpoints = EdgeMidpoints(path);
  Point centre{0.0, 0.0};
  int count = 0;
  for (const Point& m : midpoints) {
    if (std::isnan(m.x)) continue;
    centre.x += m.x;
    centre.y += m.y;
    ++count;
  }
  centre = {centre.x / count, centre.y / count};
  const double dx = midpoints.at(index).x - centre.x, dy = midpoints.at(index).y - centre.y;
  if (std::abs(dx) > std::abs(dy)) return dx < 0.0 ? "left" : "right";
  return dy < 0.0 ? "top" : "bottom";
}

// The index of the upright outline's straight edge that lies furthest
// towards `side`.
std::size_t EdgeTowards(const Path& path, const std::string& side) {
  const std::vector<Point> midpoints = EdgeMidpoints(path);
  std::size_t best = 0;
  double most = -INFINITY;
  for (std::size_t i = 0; i < midpoints.size(); ++i) {
    if (std::isnan(midpoints[i].x)) continue;
    const double towards = side == "left"    ? -midpoints[i].x
                           : side == "right" ? midpoints[i].x
                           : side == "top"   ? -midpoints[i].y
                                             : midpoints[i].y;
    if (towards > most) most = towards, best = i;
  }
  return best;
}

// The turn of the outline on the page from its upright drawing, degrees
// (0 to 360, counter-clockwise as seen), from the direction of one of its
// straight edges.
double TurnOf(const Path& upright, const Path& onPage, std::size_t index) {
  const auto direction = [index](const Path& path) {
    const Line& line = std::get<Line>(path.segments.at(index));
    return std::atan2(line.to.y - line.from.y, line.to.x - line.from.x);
  };
  const double turn = (direction(upright) - direction(onPage)) * 180.0 / std::numbers::pi;
  return std::fmod(turn + 720.0, 360.0);
}

struct PagesCase {
  const char* name;
  double displacement;
  double power;
  double rpm;
  const char* paper;
};

void PrintTo(const PagesCase& c, std::ostream* out) { *out << c.name; }

class TurnedPatternFigures : public ::testing::TestWithParam<PagesCase> {};

TEST_P(TurnedPatternFigures, NameTheSidesTheTurnedOutlineShows) {
  ChamberDesign design;
  design.displacement = GetParam().displacement;
  design.power = GetParam().power;
  design.rpm = GetParam().rpm;
  ComputeChamber(design);
  PieceOptions options;
  options.weldGap = 1.5;
  const PatternSet set(DevelopChamber(design), options, LengthUnit::kMillimetre);
  PatternRecorder pages;
  ASSERT_EQ(LayOutChamberPages(design, set, *FindPaper(GetParam().paper), pages), std::nullopt);
  ASSERT_EQ(pages.patterns.size(), set.pieces.pieces.size());

  int turned = 0;
  for (const ChamberPiece& piece : set.pieces.pieces) {
    SCOPED_TRACE(piece.name);
    const Drawing& onPage = pages.patterns.at(piece.number);
    const Path& cut = CutPath(onPage);
    const Drawing uprightView = PatternView(set, piece, 4.0).Outline();
    const Path& upright = CutPath(uprightView);
    ASSERT_EQ(cut.segments.size(), upright.segments.size());
    const std::string text = AllText(onPage);

    // The gap is taken off the edge that is the left one upright.
    const std::size_t gapped = EdgeTowards(upright, "left");
    std::smatch gap;
    ASSERT_TRUE(std::regex_search(text, gap, std::regex("off the (\\w+) edge"))) << text;
    EXPECT_EQ(gap[1], SideOf(cut, gapped)) << text;

    if (std::abs(std::remainder(TurnOf(upright, cut, gapped), 360.0)) >= 45.0) ++turned;

    if (piece.shape == PieceShape::kRectangle) {
      // A pipe's start (the end towards the header) is its top upright; the
      // figures name its ends' sides in that order, on one line or two.
      static const std::regex kEnd("\\((left|right|top|bottom)\\)");
      std::vector<std::string> ends;
      for (auto it = std::sregex_iterator(text.begin(), text.end(), kEnd);
           it != std::sregex_iterator(); ++it) {
        ends.push_back((*it)[1]);
      }
      ASSERT_EQ(ends.size(), 2u) << text;
      EXPECT_EQ(ends[0], SideOf(cut, EdgeTowards(upright, "top"))) << text;
      EXPECT_EQ(ends[1], SideOf(cut, EdgeTowards(upright, "bottom"))) << text;
    }
  }
  // The case holds pieces the layout turns by a quarter turn or more.
  EXPECT_GT(turned, 0);
}

INSTANTIATE_TEST_SUITE_P(Designs, TurnedPatternFigures,
                         ::testing::Values(PagesCase{"DefaultOnA4", 124.9, 27.0, 9800.0, "a4"},
                                           PagesCase{"DefaultOnLegal", 124.9, 27.0, 9800.0,
                                                     "legal"},
                                           PagesCase{"FiftyOnA4", 49.9, 8.0, 11000.0, "a4"},
                                           PagesCase{"BigOnA3", 250.0, 60.0, 9000.0, "a3"}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
