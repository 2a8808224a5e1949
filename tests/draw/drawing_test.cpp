// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

namespace {

// Both coordinates must agree to within 1e-12, close enough that any real error shows, yet loose
// enough for trigonometric rounding such as cos(90°) not being exactly zero.
void ExpectNear(Point got, Point want) {
  EXPECT_NEAR(got.x, want.x, 1e-12);
  EXPECT_NEAR(got.y, want.y, 1e-12);
}

// Angles count counter-clockwise as seen on the sheet, whose y grows
// downwards: 90 degrees is straight up.
TEST(Drawing, AnglesTurnCounterClockwiseOnTheSheet) {
  // With y growing downwards, a positive angle subtracts its sine from y: 90° from (10, 20) at 5
  // mm gives (10, 20 − 5) = (10, 15), and −90° gives (10, 25).
  ExpectNear(PointAt({10.0, 20.0}, 5.0, 0.0), {15.0, 20.0});
  ExpectNear(PointAt({10.0, 20.0}, 5.0, 90.0), {10.0, 15.0});
  ExpectNear(PointAt({10.0, 20.0}, 5.0, 180.0), {5.0, 20.0});
  ExpectNear(PointAt({10.0, 20.0}, 5.0, -90.0), {10.0, 25.0});
}

TEST(Drawing, AReversedArcRunsFromItsEndBackToItsStart) {
  // A centre at the origin, radius 2, from 0° to 90°: it starts at (2, 0) and ends at (0, −2),
  // because 90° points up the sheet.
  const Arc arc{{0.0, 0.0}, 2.0, 0.0, 90.0};
  ExpectNear(StartOf(arc), {2.0, 0.0});
  ExpectNear(EndOf(arc), {0.0, -2.0});
  Arc back = arc;
  back.reversed = true;
  ExpectNear(StartOf(back), {0.0, -2.0});
  ExpectNear(EndOf(back), {2.0, 0.0});
}

TEST(Drawing, AClosedPolygonEndsWhereItBegins) {
  // With closed set, Through adds a line from the last point back to the first, so three points
  // give three lines; left open, the same points give two.
  const Path path = Path::Through({{0.0, 0.0}, {4.0, 0.0}, {4.0, 3.0}}, true);
  ASSERT_EQ(path.segments.size(), 3u);
  ExpectNear(std::get<Line>(path.segments.back()).to, {0.0, 0.0});
  EXPECT_EQ(Path::Through({{0.0, 0.0}, {4.0, 0.0}, {4.0, 3.0}}, false).segments.size(), 2u);
}

TEST(Drawing, AppendMovesEveryShape) {
  Drawing part;
  part.Add(Ink::kCut, Line{{1.0, 2.0}, {3.0, 4.0}});
  part.Add(Ink::kCut, Path::Through({{0.0, 0.0}, {1.0, 0.0}}, false));
  part.Add(Text{{5.0, 6.0}, "Belly", 4.0});
  Drawing sheet;
  // Every shape is shifted by the offset (10, 100): the line's start (1, 2) lands on (11, 102) and
  // the text at (5, 6) on (15, 106).
  sheet.Append(part, {10.0, 100.0});
  ASSERT_EQ(sheet.Shapes().size(), 3u);
  ExpectNear(std::get<Line>(sheet.Shapes()[0].geometry).from, {11.0, 102.0});
  ExpectNear(std::get<Line>(std::get<Path>(sheet.Shapes()[1].geometry).segments[0]).to,
             {11.0, 100.0});
  ExpectNear(std::get<Text>(sheet.Shapes()[2].geometry).at, {15.0, 106.0});
  // The text was added without an ink, yet it reports Ink::kText.
  EXPECT_EQ(sheet.Shapes()[2].ink, Ink::kText);
}

TEST(Drawing, OnlyInkKeepsTheCutAlone) {
  Drawing drawing;
  drawing.width = 7.0;
  drawing.Add(Ink::kCut, Line{});
  drawing.Add(Ink::kGuide, Line{});
  drawing.Add(Text{{}, "Header", 4.0});
  // Only the kCut line survives; the guide line and the text (kText) are dropped, while the
  // sheet's width carries over unchanged.
  const Drawing cut = OnlyInk(drawing, Ink::kCut);
  ASSERT_EQ(cut.Shapes().size(), 1u);
  EXPECT_EQ(cut.Shapes()[0].ink, Ink::kCut);
  EXPECT_EQ(cut.width, 7.0);
}

// A quarter turn clockwise: the top edge becomes the right edge, and an
// arc's ends land where its turned points do.
TEST(Drawing, TurningMovesPointsAndAnglesAlike) {
  Drawing drawing;
  drawing.width = 30.0;
  drawing.height = 10.0;
  const Arc arc{{15.0, 10.0}, 8.0, 60.0, 150.0, true};
  drawing.Add(Ink::kCut, arc);
  drawing.Add(Ink::kMark, Line{{0.0, 0.0}, {30.0, 0.0}});
  drawing.Add(Text{{2.0, 3.0}, "D1", 4.0});
  const Drawing turned = TurnedClockwise(drawing);
  EXPECT_EQ(turned.width, 10.0);
  EXPECT_EQ(turned.height, 30.0);
  // With a height of 10, a quarter turn clockwise maps (x, y) to (10 − y, x), and width and height
  // swap. The text at (2, 3) goes to (7, 2) and gains a rotation of −90°.
  auto turn = [](Point p) { return Point{10.0 - p.y, p.x}; };
  const Arc& turnedArc = std::get<Arc>(turned.Shapes()[0].geometry);
  ExpectNear(StartOf(turnedArc), turn(StartOf(arc)));
  ExpectNear(EndOf(turnedArc), turn(EndOf(arc)));
  // The arc keeps its reversed flag, so it still runs from the turned end to the turned start.
  EXPECT_TRUE(turnedArc.reversed);
  const Line& edge = std::get<Line>(turned.Shapes()[1].geometry);
  ExpectNear(edge.from, {10.0, 0.0});
  ExpectNear(edge.to, {10.0, 30.0});
  const Text& text = std::get<Text>(turned.Shapes()[2].geometry);
  ExpectNear(text.at, {7.0, 2.0});
  EXPECT_EQ(text.rotationDegrees, -90.0);
}

// A named layer's shapes stay in it, with its label, whatever is done to
// the drawing they are in.
TEST(Drawing, NamedLayersSurviveMovesTurnsAndInkFilters) {
  Drawing view;
  view.Add(Ink::kOutline, Line{{0.0, 0.0}, {10.0, 0.0}});
  view.Add(Text{{1.0, 4.0}, "Top view 1:5", 3.0});
  Drawing block;
  block.AppendLayer(view, {2.0, 3.0}, "top-view", "Top view");
  Drawing sheet;
  sheet.Add(Ink::kMark, Line{{0.0, 0.0}, {1.0, 1.0}});
  sheet.Append(block, {5.0, 5.0});
  // The same checks run on the sheet, on its turned copy and on an outline-only filter, and each
  // must keep the layer name, its label and piece 0.
  for (const Drawing& d : {sheet, TurnedClockwise(sheet), OnlyInk(sheet, Ink::kOutline)}) {
    EXPECT_EQ(d.layerNames.at("top-view"), "Top view");
    for (const Shape& shape : d.Shapes()) {
      EXPECT_EQ(shape.layer, shape.ink == Ink::kMark ? "" : "top-view");
      EXPECT_EQ(shape.piece, 0);
    }
  }
  // The line's end (10, 0) moves by the layer offset (2, 3) and then by the append offset (5, 5),
  // landing on (17, 8).
  ExpectNear(std::get<Line>(sheet.Shapes()[1].geometry).to, {17.0, 8.0});
}

}  // namespace
