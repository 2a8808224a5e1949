// SPDX-License-Identifier: GPL-3.0-or-later
// The flat pattern of one segment of a bent section, part of PatternView.
#include "draw/pattern_segment.h"

#include <algorithm>
#include <cmath>

#include "calc/segment_pieces.h"
#include "draw/pattern_view.h"
#include "draw/sketch.h"
#include "calc/portable_math.h"

namespace {

// Gives, for example, "start " then the label and a space when there is one, then "Ø", the
// diameter, " → " and the neighbour.
std::string EndText(const PieceEnd& end, const char* which, LengthUnit unit) {
  std::string text = which;
  if (!end.label.empty()) text += std::string(end.label) + " ";
  return text + "\u00d8" + Length(end.diameter, unit) + " \u2192 " + end.neighbour;
}

Point Mid(Point a, Point b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

// y is negated because the sheet's y runs downwards; the result is in degrees.
double Degrees(Point from, Point to) {
  // Sheet convention: y down, angles counter-clockwise as seen.
  return tubrix::Atan2(from.y - to.y, to.x - from.x) * 180.0 / 3.14159265358979323846;
}

}  // namespace

// Gives two lines: the geometry (with the sweep only for a cone), then both ends and the
// instruction about clocking ticks.
std::vector<std::string> SegmentFigures(const PatternSet& set, const ChamberPiece& piece) {
  const SegmentOutline& s = *piece.segment;
  const LengthUnit unit = set.unit;
  std::vector<std::string> lines;
  std::string joints = "joints " + Figure(s.startJoint) + "\u00b0 / " + Figure(s.endJoint) + "\u00b0";
  lines.push_back("axis " + Length(s.axisLength, unit) + "   " + joints + "   inside " +
                  Length(s.shortestGenerator, unit) + "   outside " +
                  Length(s.longestGenerator, unit) + "   seam on the " + s.seam +
                  (s.cone ? "   sweep " + Figure(s.sweepDegrees) + "\u00b0" : ""));
  lines.push_back(EndText(piece.start, "start ", unit) + ";  " + EndText(piece.end, "end ", unit) +
                  ";  ticks at 0\u00b0 (inside), 90\u00b0, 180\u00b0 (outside), 270\u00b0: "
                  "turn the next piece to meet them");
  return lines;
}

std::string SegmentCurveNote() {
  return "Cut curves of bent segments are drawn as lines within 0.01 mm of the true curves";
}

Point PatternView::SegmentPoint(const ChamberPiece& piece, FlatPoint flat) const {
  // A cone's flat y is mirrored. apex_ must already come from MeasureSegment for the same piece,
  // or the outline lands in the wrong place.
  const double y = piece.segment->cone ? -flat.y : flat.y;
  return {outlineOrigin_.x + apex_.x + flat.x, outlineOrigin_.y + apex_.y + y};
}

void PatternView::MeasureSegment(const ChamberPiece& piece) {
  // Extremes start beyond any real coordinate, so the first corner sets them.
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  const bool cone = piece.segment->cone;
  for (const FlatPoint p : OutlineCorners(*piece.segment, allowance_)) {
    const double y = cone ? -p.y : p.y;
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  outlineWidth_ = maxX - minX;
  outlineHeight_ = maxY - minY;
  // The apex is offset so that the outline's smallest corner sits at outlineOrigin_: corners with
  // x from -40 to 60 give a width of 100 and an apex x of 40.
  apex_ = {-minX, -minY};
  apexShown_ = false;
}

void PatternView::DrawSegment(const ChamberPiece& piece, const PatternSet& set) {
  const SegmentOutline& s = *piece.segment;
  std::vector<Point> points;
  for (const FlatPoint p : OutlineCorners(s, allowance_)) points.push_back(SegmentPoint(piece, p));
  // The cut outline is a closed path through the corners, seam allowance included.
  drawing_.Add(Ink::kCut, Path::Through(points, true));
  Sketch sketch(drawing_);
  sketch.SetInk(Ink::kGuide);
  const Point a = SegmentPoint(piece, s.startCurve.back());
  const Point b = SegmentPoint(piece, s.endCurve.back());
  if (allowance_ > 0.0) sketch.Line(a, b);
  const double small = text_ * 0.7;
  const auto marked = [&](const std::vector<SegmentOutline::Stretch>& lines, const char* name) {
    for (const auto& [from, to] : lines) {
      const Point p = SegmentPoint(piece, from);
      const Point q = SegmentPoint(piece, to);
      sketch.SetInk(Ink::kGuide);
      sketch.Line(p, q);
      const double length = tubrix::Hypot(q.x - p.x, q.y - p.y);
      // A name is written only where it and 4 mm of margin fit along its line.
      if (Sketch::TextWidth(name, small) + 4.0 < length) {
        // Along the line, reading upwards, just beside it.
        const Point lower = p.y > q.y ? p : q;
        const Point upper = p.y > q.y ? q : p;
        drawing_.Add(::Text{Mid(lower, upper), name, small, Align::kCentre, Degrees(lower, upper),
                            true});
      }
    }
  };
  marked(s.insideLines, "inside");
  marked(s.outsideLines, "outside");
  // The rolling lines, dashed as on a straight piece.
  sketch.SetInk(Ink::kGuide);
  for (const auto& [from, to] : s.rollingLines) {
    sketch.Line(SegmentPoint(piece, from), SegmentPoint(piece, to));
  }
  // The clocking ticks, each with its degrees from the inside of the bend
  // just beyond its end, written along the cut.
  for (std::size_t i = 0; i < s.ticks.size(); ++i) {
    const Point p = SegmentPoint(piece, s.ticks[i].first);
    const Point q = SegmentPoint(piece, s.ticks[i].second);
    sketch.SetInk(Ink::kMark);
    sketch.Line(p, q);
    const double length = tubrix::Hypot(q.x - p.x, q.y - p.y);
    // A zero-length (or NaN) tick, or one with no degrees listed, is drawn but gets no text.
    if (!(length > 0.0) || i >= s.tickDegrees.size()) continue;
    const Point along{(q.x - p.x) / length, (q.y - p.y) / length};
    // The text centre sits 0.8 mm plus half the text size beyond the tick's outer end, along the
    // tick.
    const Point at{q.x + along.x * (0.8 + small / 2.0), q.y + along.y * (0.8 + small / 2.0)};
    // Upright as far as the cut allows: the text runs across the generator.
    double angle = Degrees(p, q) - 90.0;
    // The angle is folded into [-90, 90] so the text is never upside down: a tick at 200 degrees
    // gives 110, then -70.
    if (angle < -90.0) angle += 180.0;
    if (angle > 90.0) angle -= 180.0;
    // The anchor moves half a text size down the sheet from the point computed beyond the tick.
    drawing_.Add(::Text{{at.x, at.y + small / 2.0}, std::to_string(s.tickDegrees[i]) + "\u00b0",
                        small, Align::kCentre, angle, true});
  }

  // The name in the middle of the piece, where it fits.
  const FlatPoint m1 = s.startCurve[s.startCurve.size() / 2];
  const FlatPoint m2 = s.endCurve[s.endCurve.size() / 2];
  const Point centre = Mid(SegmentPoint(piece, m1), SegmentPoint(piece, m2));
  const Point left = SegmentPoint(piece, s.startCurve.front());
  const Point right = SegmentPoint(piece, s.startCurve.back());
  // The room is half the start curve's chord, less 2 mm. The label's left edge is set back by half
  // of the name's width or of the room, whichever is less: with a chord of 100 and a name 30 wide,
  // the room is 48 and the edge sits 15 left of the centre.
  const double room = tubrix::Hypot(right.x - left.x, right.y - left.y) / 2.0 - 2.0;
  DrawLabel(piece, static_cast<int>(set.pieces.pieces.size()),
            {centre.x - std::min(room, Sketch::TextWidth(piece.name, text_)) / 2.0, centre.y},
            room, s.shortestGenerator);
}
