// SPDX-License-Identifier: GPL-3.0-or-later
// The SVG writer read back as XML with libxml2, against the drawing model
// it was given: every shape in its piece's group and its ink's layer, in
// the model's order; every text a <text> with the model's string, place,
// size, anchor and turn; every line, arc and path at the model's
// coordinates to 1e-6 mm, arcs checked by where the SVG arc's own
// construction (the endpoint-to-centre conversion of SVG arcs) puts their
// middle, so that a wrong large-arc or sweep flag shows.

#include "draw/svg_writer.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "calc/compute_chamber.h"
#include "draw/chamber_dxf.h"
#include "draw/chamber_svg.h"
#include "tests/draw/svg_document.h"

namespace {

constexpr double kTolerance = 1e-6;  // mm

// What each ink's layer is called, by the test's own table.
std::string LayerName(Ink ink) {
  switch (ink) {
    case Ink::kCut: return "cut";
    case Ink::kMark: return "mark";
    case Ink::kGuide: return "guide";
    case Ink::kText: return "text";
    case Ink::kOutline: return "outline";
    case Ink::kDimension: return "dimension";
    default: return "series-" + std::to_string(static_cast<int>(ink) - static_cast<int>(Ink::kSeries1) + 1);
  }
}

double Number(const std::string& text) {
  double value = NAN;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << '"' << text << '"';
  return value;
}

double NumberOf(xmlNode* node, const char* attribute) { return Number(AttributeOf(node, attribute)); }

// A point on the circle at `degrees`, counter-clockwise on a sheet whose y
// grows downwards.
Point OnCircle(Point centre, double radius, double degrees) {
  const double radians = degrees * std::numbers::pi / 180.0;
  return {centre.x + radius * std::cos(radians), centre.y - radius * std::sin(radians)};
}

void ExpectNear(Point got, Point want, const std::string& where, double tolerance = kTolerance) {
  EXPECT_NEAR(got.x, want.x, tolerance) << where;
  EXPECT_NEAR(got.y, want.y, tolerance) << where;
}

struct Command {
  char letter = 0;
  std::vector<double> numbers;
};

std::vector<Command> PathData(const std::string& d) {
  std::vector<Command> commands;
  for (std::size_t at = 0; at < d.size();) {
    const char c = d[at];
    if (std::isalpha(static_cast<unsigned char>(c))) {
      commands.push_back({c, {}});
      ++at;
    } else if (c == ' ') {
      ++at;
    } else {
      double value = NAN;
      const auto [end, error] = std::from_chars(d.data() + at, d.data() + d.size(), value);
      EXPECT_TRUE(error == std::errc()) << d.substr(at, 20);
      if (error != std::errc() || commands.empty()) return {};
      commands.back().numbers.push_back(value);
      at = static_cast<std::size_t>(end - d.data());
    }
  }
  return commands;
}

// The point halfway along the SVG arc "A r r 0 large sweep p2" from p1,
// with its centre as SVG's implementation notes (F.6.5, F.6.6) find it for
// a circle.
Point SvgArcMiddle(Point p1, double r, bool large, bool sweep, Point p2) {
  const double x1 = (p1.x - p2.x) / 2.0, y1 = (p1.y - p2.y) / 2.0;
  const double radicand = (r * r - x1 * x1 - y1 * y1) / (x1 * x1 + y1 * y1);
  const double k = (large != sweep ? 1.0 : -1.0) * std::sqrt(std::max(0.0, radicand));
  const Point centre{k * y1 + (p1.x + p2.x) / 2.0, -k * x1 + (p1.y + p2.y) / 2.0};
  const double theta1 = std::atan2(p1.y - centre.y, p1.x - centre.x);
  double delta = std::atan2(p2.y - centre.y, p2.x - centre.x) - theta1;
  if (sweep && delta < 0.0) delta += 2.0 * std::numbers::pi;
  if (!sweep && delta > 0.0) delta -= 2.0 * std::numbers::pi;
  const double middle = theta1 + delta / 2.0;
  return {centre.x + r * std::cos(middle), centre.y + r * std::sin(middle)};
}

// Checks the arc commands from `current` against the model's arc, and
// moves `current` to its end: one command, or two for a full circle, each
// piece's middle where the model's is.
void ExpectArc(const std::vector<Command>& commands, std::size_t& next, Point& current,
               const Arc& arc, const std::string& where) {
  const double from = arc.reversed ? arc.endDegrees : arc.startDegrees;
  const double to = arc.reversed ? arc.startDegrees : arc.endDegrees;
  ExpectNear(current, OnCircle(arc.centre, arc.radius, from), where + " start");
  std::vector<std::pair<double, double>> pieces = {{from, to}};
  if (std::fabs(to - from) >= 360.0) {
    const double half = from + (to - from) / 2.0;
    pieces = {{from, half}, {half, to}};
  }
  for (const auto& [u, v] : pieces) {
    ASSERT_LT(next, commands.size()) << where;
    const Command& a = commands[next++];
    ASSERT_EQ(a.letter, 'A') << where;
    ASSERT_EQ(a.numbers.size(), 7u) << where;
    EXPECT_NEAR(a.numbers[0], arc.radius, kTolerance) << where;
    EXPECT_NEAR(a.numbers[1], arc.radius, kTolerance) << where;
    const Point end{a.numbers[5], a.numbers[6]};
    ExpectNear(end, OnCircle(arc.centre, arc.radius, v), where + " end");
    ExpectNear(SvgArcMiddle(current, a.numbers[0], a.numbers[3] != 0.0, a.numbers[4] != 0.0, end),
               OnCircle(arc.centre, arc.radius, (u + v) / 2.0), where + " middle",
               1e-6 * std::max(1.0, arc.radius));
    current = end;
  }
}

class ShapeChecker {
 public:
  ShapeChecker(xmlNode* element, std::string where) : element_(element), where_(std::move(where)) {}

  void operator()(const Line& line) const {
    ASSERT_TRUE(IsElement(element_, "line")) << where_;
    ExpectNear({NumberOf(element_, "x1"), NumberOf(element_, "y1")}, line.from, where_);
    ExpectNear({NumberOf(element_, "x2"), NumberOf(element_, "y2")}, line.to, where_);
  }
  void operator()(const Arc& arc) const {
    if (arc.endDegrees - arc.startDegrees >= 360.0) {
      ASSERT_TRUE(IsElement(element_, "circle")) << where_;
      ExpectNear({NumberOf(element_, "cx"), NumberOf(element_, "cy")}, arc.centre, where_);
      EXPECT_NEAR(NumberOf(element_, "r"), arc.radius, kTolerance) << where_;
      return;
    }
    ASSERT_TRUE(IsElement(element_, "path")) << where_;
    const std::vector<Command> commands = PathData(AttributeOf(element_, "d"));
    ASSERT_GE(commands.size(), 2u) << where_;
    ASSERT_EQ(commands[0].letter, 'M') << where_;
    Point current{commands[0].numbers.at(0), commands[0].numbers.at(1)};
    std::size_t next = 1;
    ExpectArc(commands, next, current, arc, where_);
    EXPECT_EQ(next, commands.size()) << where_;
  }
  void operator()(const Path& path) const {
    ASSERT_TRUE(IsElement(element_, "path")) << where_;
    const std::vector<Command> commands = PathData(AttributeOf(element_, "d"));
    ASSERT_FALSE(commands.empty()) << where_;
    ASSERT_EQ(commands[0].letter, 'M') << where_;
    Point current{commands[0].numbers.at(0), commands[0].numbers.at(1)};
    std::size_t next = 1;
    for (std::size_t i = 0; i < path.segments.size(); ++i) {
      const std::string where = where_ + " segment " + std::to_string(i);
      if (const Line* line = std::get_if<Line>(&path.segments[i])) {
        if (i == 0) ExpectNear(current, line->from, where);
        ASSERT_LT(next, commands.size()) << where;
        ASSERT_EQ(commands[next].letter, 'L') << where;
        current = {commands[next].numbers.at(0), commands[next].numbers.at(1)};
        ExpectNear(current, line->to, where);
        ++next;
      } else {
        ExpectArc(commands, next, current, std::get<Arc>(path.segments[i]), where);
      }
    }
    const bool closed = next < commands.size() && commands[next].letter == 'Z';
    EXPECT_EQ(closed, path.closed) << where_;
    EXPECT_EQ(next + (closed ? 1 : 0), commands.size()) << where_;
    EXPECT_EQ(AttributeOf(element_, "style").starts_with("fill:rgb"), path.filled) << where_;
  }
  void operator()(const Text& text) const {
    ASSERT_TRUE(IsElement(element_, "text")) << where_;
    EXPECT_EQ(TextOf(element_), text.text) << where_;
    ExpectNear({NumberOf(element_, "x"), NumberOf(element_, "y")}, text.at, where_);
    EXPECT_NEAR(NumberOf(element_, "font-size"), text.size, kTolerance) << where_;
    const char* anchors[] = {"start", "middle", "end"};
    EXPECT_EQ(AttributeOf(element_, "text-anchor"), anchors[static_cast<int>(text.align)]) << where_;
    const std::string transform = AttributeOf(element_, "transform");
    if (text.rotationDegrees == 0.0) {
      EXPECT_EQ(transform, "") << where_;
    } else {
      // rotate(-degrees x y): SVG turns clockwise on the sheet.
      ASSERT_TRUE(transform.starts_with("rotate(") && transform.ends_with(")")) << transform;
      const std::vector<Command> turn = PathData("R " + transform.substr(7, transform.size() - 8));
      ASSERT_EQ(turn.size(), 1u);
      ASSERT_EQ(turn[0].numbers.size(), 3u);
      EXPECT_NEAR(turn[0].numbers[0], -text.rotationDegrees, kTolerance) << where_;
      ExpectNear({turn[0].numbers[1], turn[0].numbers[2]}, text.at, where_);
    }
  }

 private:
  xmlNode* element_;
  std::string where_;
};

std::vector<xmlNode*> Elements(xmlNode* node) {
  std::vector<xmlNode*> elements;
  for (xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) elements.push_back(child);
  }
  return elements;
}

// Reads every layer of the document back and checks each against the
// model's shapes of that piece and ink, in order. Puts the ids of the
// layers found, piece groups and ink groups, in `ids`.
void ExpectModel(const std::string& svg, const Drawing& model, std::set<std::string>& ids) {
  const SvgDocument document = ParseSvg(svg);
  ASSERT_NE(document, nullptr) << "not well-formed XML";
  xmlNode* root = xmlDocGetRootElement(document.get());
  EXPECT_NEAR(Number(AttributeOf(root, "width").substr(0, AttributeOf(root, "width").size() - 2)),
              model.width, kTolerance);
  EXPECT_TRUE(AttributeOf(root, "height").ends_with("mm"));
  std::map<std::string, std::vector<const Shape*>> expected;
  for (const Shape& shape : model.Shapes()) {
    const std::string piece = shape.piece != 0      ? "piece-" + std::to_string(shape.piece)
                              : shape.layer.empty() ? std::string("sheet")
                                                    : shape.layer;
    expected[piece + "-" + LayerName(shape.ink)].push_back(&shape);
  }
  std::size_t matched = 0;
  for (xmlNode* group : Elements(root)) {
    if (!IsElement(group, "g")) continue;
    const std::string pieceId = AttributeOf(group, "id");
    ids.insert(pieceId);
    EXPECT_EQ(AttributeOf(group, "groupmode"), "layer") << pieceId;
    for (xmlNode* layer : Elements(group)) {
      const std::string id = AttributeOf(layer, "id");
      ids.insert(id);
      EXPECT_TRUE(IsElement(layer, "g")) << id;
      EXPECT_EQ(AttributeOf(layer, "groupmode"), "layer") << id;
      const std::vector<const Shape*>& shapes = expected[id];
      std::vector<xmlNode*> elements = Elements(layer);
      std::size_t next = 0;
      for (std::size_t i = 0; i < shapes.size(); ++i) {
        const Text* text = std::get_if<Text>(&shapes[i]->geometry);
        if (text != nullptr && text->halo) {
          ASSERT_LT(next, elements.size()) << id;
          EXPECT_TRUE(IsElement(elements[next++], "rect")) << id << " halo " << i;
        }
        ASSERT_LT(next, elements.size()) << id << " lacks shape " << i;
        std::visit(ShapeChecker(elements[next++], id + " shape " + std::to_string(i)),
                   shapes[i]->geometry);
        ++matched;
      }
      EXPECT_EQ(next, elements.size()) << id << " holds more than its shapes";
    }
  }
  EXPECT_EQ(matched, model.Shapes().size()) << "shapes missing from the layers";
}

class DefaultChamber : public testing::Test {
 protected:
  void SetUp() override { ComputeChamber(design_); }
  ChamberDesign design_;
};

TEST_F(DefaultChamber, SheetReadsBackAsItsModel) {
  const PatternSet set(DevelopChamber(design_));
  const Drawing model = ChamberSheet(design_, set);
  std::set<std::string> ids;
  ExpectModel(RenderChamberSvg(design_, set).value_or(""), model, ids);
  // Each piece's group holds its outline, a closed path in the cut layer.
  for (const ChamberPiece& piece : set.pieces.pieces) {
    const std::string id = "piece-" + std::to_string(piece.number);
    EXPECT_TRUE(ids.contains(id) && ids.contains(id + "-cut") && ids.contains(id + "-text"))
        << id;
  }
  EXPECT_TRUE(ids.contains("sheet-outline"));
  EXPECT_FALSE(ids.contains("sheet-cut"));
}

TEST_F(DefaultChamber, CutOnlySheetHoldsTheCutLayersAlone) {
  PieceOptions options;
  options.seamAllowance = 8.0;
  const PatternSet set(DevelopChamber(design_), options, LengthUnit::kInch);
  const std::string svg = RenderCutSvg(design_, set).value_or("");
  std::set<std::string> ids;
  ExpectModel(svg, CutSheet(design_, set), ids);
  for (const std::string& id : ids) {
    EXPECT_TRUE(id.starts_with("piece-")) << id;
    if (id.find('-', 6) != std::string::npos) {
      EXPECT_TRUE(id.ends_with("-cut")) << id;
    }
  }
  EXPECT_EQ(ids.size(), 2 * set.pieces.pieces.size());
  EXPECT_EQ(svg.find("<text"), std::string::npos);
  EXPECT_EQ(svg.find("<rect"), std::string::npos);  // transparent
}

// The DXF's texts use a style naming DejaVu Sans's font file (group 3).
TEST_F(DefaultChamber, DxfNamesTheFontFile) {
  const std::string dxf = RenderChamberDxf(design_, DevelopChamber(design_), false).value_or("");
  EXPECT_NE(dxf.find("  2\nDejaVu Sans\n"), std::string::npos);
  EXPECT_NE(dxf.find("  3\nDejaVuSans.ttf\n"), std::string::npos);
  EXPECT_NE(dxf.find("  7\nDejaVu Sans\n"), std::string::npos);  // a text's style
}

// Arcs of every kind (short, long, reversed, across 0 degrees, full) in
// paths and alone, texts turned, anchored and haloed, with characters XML
// must escape and bytes that are not UTF-8.
TEST(SvgWriter, EveryKindOfShapeReadsBack) {
  Drawing drawing;
  drawing.width = 120.5;
  drawing.height = 80.25;
  drawing.Add(Ink::kMark, Arc{{20.0, 30.0}, 7.5, 10.0, 200.0});
  drawing.Add(Ink::kMark, Arc{{20.0, 30.0}, 7.5, 10.0, 100.0, true});
  drawing.Add(Ink::kGuide, Arc{{20.0, 30.0}, 3.0, -30.0, 30.0});
  drawing.Add(Ink::kMark, Arc{{50.0, 30.0}, 2.0, 0.0, 360.0});
  drawing.Add(Ink::kDimension, Line{{1.0 / 3.0, 2.0 / 3.0}, {100.1, 0.1}});
  Path sector;
  sector.closed = true;
  sector.segments = {Line{OnCircle({60, 70}, 10.0, 60.0), OnCircle({60, 70}, 40.0, 60.0)},
                     Arc{{60, 70}, 40.0, 60.0, 275.0},
                     Line{OnCircle({60, 70}, 40.0, 275.0), OnCircle({60, 70}, 10.0, 275.0)},
                     Arc{{60, 70}, 10.0, 60.0, 275.0, true}};
  drawing.Add(Ink::kCut, sector);
  Path ring;
  ring.segments = {Arc{{90, 20}, 5.0, 45.0, 405.0, true}};
  ring.filled = true;
  drawing.Add(Ink::kMark, ring);
  drawing.Add(Text{{10.0, 10.0}, "Ø37.41 → <exhaust> & \"port\" ×", 4.0, Align::kCentre, 0.0, true});
  drawing.Add(Text{{30.0, 60.0}, "up   three spaces", 2.5, Align::kRight, 90.0});
  drawing.Add(Text{{5.0, 75.0}, "turned", 3.0, Align::kLeft, -33.5});
  Drawing piece;
  piece.Add(Ink::kCut, Path::Through({{0, 0}, {10, 0}, {10, 5}}, true));
  piece.Add(Text{{1.0, 4.0}, "Header", 4.0});
  drawing.AppendPiece(piece, {100.0, 60.0}, 3, "Header & <belly>");
  Drawing view;
  view.Add(Ink::kGuide, Path::Through({{0, 0}, {10, 0}, {20, 5}}, false));
  view.Add(Text{{1.0, 4.0}, "Side view, 1:5", 3.0});
  drawing.AppendLayer(view, {5.0, 40.0}, "side-view", "Side view & <more>");
  std::set<std::string> ids;
  ExpectModel(WriteSvg(drawing, {"A <title>", "", true}), drawing, ids);
  EXPECT_TRUE(ids.contains("piece-3-cut") && ids.contains("sheet-mark")) << ids.size();
  EXPECT_TRUE(ids.contains("side-view-guide") && ids.contains("side-view-text")) << ids.size();

  const std::string svg = WriteSvg(drawing, {"A <title>", "", true});
  EXPECT_NE(svg.find("inkscape:label=\"Piece 3: Header &amp; &lt;belly&gt;\""), std::string::npos);
  // The named layer after the sheet's and before the pieces'.
  EXPECT_LT(svg.find("<g id=\"sheet\""), svg.find("<g id=\"side-view\""));
  EXPECT_LT(svg.find("<g id=\"side-view\""), svg.find("<g id=\"piece-3\""));
  EXPECT_NE(svg.find("inkscape:label=\"Side view &amp; &lt;more&gt;\""), std::string::npos);
  // Malformed UTF-8 and control characters come out as U+FFFD, so that the
  // document stays well-formed.
  Drawing bad;
  bad.Add(Text{{0, 0}, "a\xC3(b\x01", 3.0});
  const SvgDocument document = ParseSvg(WriteSvg(bad, {"bad", "", false}));
  ASSERT_NE(document, nullptr);
  EXPECT_NE(WriteSvg(bad, {"bad", "", false}).find("a\uFFFD(b\uFFFD<"), std::string::npos);
}

// The same drawing gives the same bytes; numbers are the shortest that
// read back as the model's doubles, never in exponent form.
TEST(SvgWriter, NumbersAreExactAndPlain) {
  Drawing drawing;
  drawing.width = 10.0;
  drawing.height = 10.0;
  drawing.Add(Ink::kMark, Line{{0.1 + 0.2, 1e-9}, {-0.0, 1234567.890123}});
  const std::string svg = WriteSvg(drawing, {"n", "", false});
  EXPECT_NE(svg.find("x1=\"0.30000000000000004\" y1=\"0.000000001\" x2=\"0\" "
                     "y2=\"1234567.890123\""),
            std::string::npos)
      << svg;
  EXPECT_EQ(svg, WriteSvg(drawing, {"n", "", false}));
}

}  // namespace
