// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/pattern_view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "calc/segment_pieces.h"
#include "draw/pattern_segment.h"
#include "draw/sketch.h"
#include "calc/portable_math.h"

namespace {

constexpr double kPi = std::numbers::pi;

double Radians(double degrees) { return degrees * kPi / 180.0; }

Point Plus(Point p, Point q) { return {p.x + q.x, p.y + q.y}; }
Point Scaled(Point p, double factor) { return {p.x * factor, p.y * factor}; }

// The unit vector on the sheet at `degrees` (sheet convention, y down).
Point Direction(double degrees) { return PointAt({0.0, 0.0}, 1.0, degrees); }

double LineHeight(double text) { return text * 1.5; }

// A clocking tick's length in mm, shorter on a piece too narrow between
// its arcs for two ticks and the texts beside them; below kClockTick the
// ticks go unlabelled.
constexpr double kClockTick = 5.0;
double ClockTick(double across) { return std::min(kClockTick, across / 5.0); }

// The piece's sector edges, in degrees, symmetric about straight up: the
// right (clockwise) edge and the left one, which carries the allowance.
double RightEdge(const ChamberPiece& p) { return 90.0 - p.sweepDegrees / 2.0; }
double LeftEdge(const ChamberPiece& p) { return 90.0 + p.sweepDegrees / 2.0; }

// Where the cut's left edge meets the inner arc's circle (or, when the
// strip is as wide as r, where its square inner end meets the strip's far
// side) for a sector whose apex is at `apex`.
Point InnerEnd(const ChamberPiece& p, Point apex, double allowance) {
  if (p.squareInnerEnd) {
    return Plus(PointAt(apex, p.inner.radius, LeftEdge(p)),
                Scaled(Direction(LeftEdge(p) + 90.0), allowance));
  }
  return PointAt(apex, p.inner.radius, RightEdge(p) + p.inner.cutDegrees);
}

std::string EndText(const PieceEnd& end, const char* which, LengthUnit unit) {
  return std::string(which) + "\u00d8" + Length(end.diameter, unit) + " \u2192 " + end.neighbour;
}

std::string Ends(const SectionDevelopment& s, LengthUnit unit) {
  const std::string length = " over " + std::string(s.lengthLabel) + " " + Length(s.length, unit);
  if (s.startLabel == s.endLabel) {
    return std::string(s.startLabel) + " " + Length(s.startDiameter, unit) + length;
  }
  return std::string(s.startLabel) + " " + Length(s.startDiameter, unit) + " to " +
         std::string(s.endLabel) + " " + Length(s.endDiameter, unit) + length;
}

// The sides of a piece in the order a counter-clockwise quarter turn takes
// each to the next.
enum Side { kLeft, kBottom, kRight, kTop };

// What the piece's side `side` (as it is developed) shows as once the piece
// is given `quarterTurns` quarter turns counter-clockwise.
const char* SideName(Side side, int quarterTurns) {
  static constexpr const char* kNames[] = {"left", "bottom", "right", "top"};
  return kNames[((side + quarterTurns) % 4 + 4) % 4];
}

std::vector<std::string> Figures(const PatternSet& set, const ChamberPiece& p, int quarterTurns) {
  const auto side = [quarterTurns](Side s) { return std::string(SideName(s, quarterTurns)); };
  const SectionDevelopment& s = set.SectionOf(p);
  const LengthUnit unit = set.unit;
  const auto L = [unit](double mm) { return Length(mm, unit); };
  std::vector<std::string> lines;
  lines.push_back(std::to_string(p.number) + " of " + std::to_string(set.pieces.pieces.size()) +
                  "  " + p.name + ": " + Ends(s, unit));
  if (p.shape == PieceShape::kSegment) {
    const std::vector<std::string> segment = SegmentFigures(set, p);
    lines.insert(lines.end(), segment.begin(), segment.end());
  } else if (p.shape == PieceShape::kSector) {
    std::string sweep = "sweep " + Figure(p.sweepDegrees) + "\u00b0";
    if (p.parts > 1) sweep += " of the cone's " + Figure(s.sweepDegrees) + "\u00b0";
    lines.push_back("R " + L(p.outer.radius) + "   r " + L(p.inner.radius) + "   " + sweep +
                    "   slant " + L(p.slantLength) + "   cone angle " + Figure(s.includedAngle) +
                    "\u00b0");
    if (p.longArcs) {
      // Two lines, so that the figures stay narrower than a page.
      lines.push_back("R over " +
                      (unit == LengthUnit::kMillimetre ? std::string("1 m")
                                                       : LengthWithUnit(kTrammelReach, unit)) +
                      ", lay the arcs out by chord and rise:");
      lines.push_back("outer arc chord " + L(p.outer.chord) + " rise " + L(p.outer.rise) +
                      ",  inner arc chord " + L(p.inner.chord) + " rise " + L(p.inner.rise));
    }
    lines.push_back(EndText(p.SmallEnd(), "small end ", unit) + ";  " +
                    EndText(p.LargeEnd(), "large end ", unit));
  } else {
    lines.push_back("circumference " + L(p.width) + " \u00d7 length " + L(p.height));
    if (s.straightened) {
      lines.push_back(std::string(s.radiusTooLong ? "pattern radius over 100 m"
                                                  : "nearly parallel") +
                      ": rolled as a straight pipe of the mean \u00d8" +
                      L((s.startDiameter + s.endDiameter) / 2.0));
    }
    lines.push_back(EndText(p.start, "", unit) + " (" + side(kTop) + ");  " +
                    EndText(p.end, "", unit) + " (" + side(kBottom) + ")");
  }
  std::string sheet = "sheet " + LengthWithUnit(set.development.sheetThickness, unit);
  if (set.development.sheetThickness > 0.0) {
    sheet += " (mid-surface \u00d8" + L(s.smallDiameter) +
             (s.kind == SectionKind::kCone ? " to " + L(s.largeDiameter) : "") + ")";
  }
  const double allowance = set.pieces.options.seamAllowance;
  const double gap = set.pieces.options.weldGap;
  if (gap > 0.0) {
    // A pipe segment runs round from left to right, its second edge (the
    // one the gap is taken off) on the right; every other piece's on the left.
    const bool right = p.shape == PieceShape::kSegment && !p.segment->cone;
    sheet += ",  weld gap " + LengthWithUnit(gap, unit) + " off the " +
             side(right ? kRight : kLeft) + " edge (butt seam)";
  } else {
    sheet += allowance > 0.0 ? ",  seam allowance " + LengthWithUnit(allowance, unit) +
                                   " beyond the dashed fold / weld line"
                             : ",  no seam allowance";
  }
  lines.push_back(sheet);
  if (gap > 0.0 && p.shape == PieceShape::kSegment) {
    lines.push_back("curves as cut: start " + L(p.segment->startCurveCutLength) + ", end " +
                    L(p.segment->endCurveCutLength) + " (the whole curves " +
                    L(p.segment->startCurveLength) + ", " + L(p.segment->endCurveLength) + ")");
  } else if (gap > 0.0) {
    lines.push_back(p.shape == PieceShape::kSector
                        ? "arcs as cut: outer " + L(p.outer.cutLength) + ", inner " +
                              L(p.inner.cutLength) + " (the whole arcs " +
                              L(p.outer.radius * p.sweepDegrees * std::numbers::pi / 180.0) +
                              ", " +
                              L(p.inner.radius * p.sweepDegrees * std::numbers::pi / 180.0) + ")"
                        : "width as cut " + L(p.cutWidth) + " (round the pipe " + L(p.width) +
                              ")");
  }
  std::string area = "area " + AreaWithUnit(p.area, unit) + ",  box " + L(p.box.width) +
                     " \u00d7 " + L(p.box.height);
  if (allowance > 0.0) {
    area += " (" + L(p.boxWithAllowance.width) + " \u00d7 " + L(p.boxWithAllowance.height) +
            " with the allowance)";
  }
  lines.push_back(area);
  return lines;
}

}  // namespace

PatternView::PatternView(const PatternSet& set, const ChamberPiece& piece, double textSize,
                         double captionCentre, int quarterTurns)
    : text_(textSize), allowance_(set.pieces.options.seamAllowance) {
  if (piece.shape == PieceShape::kSector) {
    MeasureCone(piece);
  } else if (piece.shape == PieceShape::kSegment) {
    MeasureSegment(piece);
  } else {
    outlineWidth_ = piece.cutWidth + allowance_;
    outlineHeight_ = piece.height;
  }
  const std::vector<std::string> lines = ::Figures(set, piece, quarterTurns);
  double captionWidth = 0.0;
  for (const std::string& line : lines) {
    captionWidth = std::max(captionWidth, Sketch::TextWidth(line, text_));
  }
  const double width = std::max(outlineWidth_, captionWidth);
  drawing_.width = width;
  drawing_.height = outlineHeight_ + 2.0 + LineHeight(text_) * static_cast<double>(lines.size());
  outlineOrigin_ = {(width - outlineWidth_) / 2.0, 0.0};
  const double centre = captionCentre >= 0.0
                           ? std::clamp(captionCentre, captionWidth / 2.0, width - captionWidth / 2.0)
                           : width / 2.0;
  caption_ = {centre - captionWidth / 2.0, outlineHeight_ + 2.0, centre + captionWidth / 2.0,
              drawing_.height};
  if (piece.shape == PieceShape::kSector) {
    DrawCone(piece, set);
  } else if (piece.shape == PieceShape::kSegment) {
    DrawSegment(piece, set);
  } else {
    DrawPipe(piece, set);
  }
  figuresFrom_ = drawing_.Shapes().size();
  DrawFigures(lines, centre);
}

Drawing PatternView::Outline() const {
  Drawing outline;
  outline.width = outlineWidth_;
  outline.height = outlineHeight_;
  outline.pieceNames = drawing_.pieceNames;
  const std::vector<Shape>& shapes = drawing_.Shapes();
  for (std::size_t i = 0; i < figuresFrom_; ++i) {
    outline.AddShape(Moved(shapes[i], {-outlineOrigin_.x, -outlineOrigin_.y}));
  }
  return outline;
}

Drawing PatternView::Figures() const {
  Drawing figures;
  figures.width = caption_.right - caption_.left;
  figures.height = caption_.bottom - caption_.top;
  const std::vector<Shape>& shapes = drawing_.Shapes();
  for (std::size_t i = figuresFrom_; i < shapes.size(); ++i) {
    figures.AddShape(Moved(shapes[i], {-caption_.left, -caption_.top}));
  }
  return figures;
}

void PatternView::MeasureCone(const ChamberPiece& piece) {
  // The box round the outline as cut with the apex at (0, 0): its corners
  // and the outer arc's points on the axes within its sweep.
  const double a0 = RightEdge(piece);
  const double r = piece.inner.radius, R = piece.outer.radius;
  double minX = std::numeric_limits<double>::max(), minY = minX;
  double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
  const auto take = [&](Point p) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  };
  const Point origin{0.0, 0.0};
  take(PointAt(origin, r, a0));
  take(PointAt(origin, R, a0));
  const double outerEnd = a0 + piece.outer.cutDegrees;
  take(PointAt(origin, R, outerEnd));
  take(InnerEnd(piece, origin, allowance_));
  for (double extreme = -360.0; extreme <= 720.0; extreme += 90.0) {
    if (extreme > a0 && extreme < outerEnd) take(PointAt(origin, R, extreme));
  }
  // The apex, with room for its mark, when it lies inside the box or not
  // far below it.
  apexShown_ = maxY >= -kApexReach;
  if (apexShown_) {
    take({-4.0, -4.0});
    take({4.0, 4.0 + text_});
  }
  outlineWidth_ = maxX - minX;
  outlineHeight_ = maxY - minY;
  apex_ = {-minX, -minY};
}

void PatternView::DrawCone(const ChamberPiece& piece, const PatternSet& set) {
  const Point apex = Apex();
  const double a0 = RightEdge(piece), a1 = LeftEdge(piece);
  const double r = piece.inner.radius, R = piece.outer.radius;
  // Right edge, outer arc, the left edge as cut (round the strip or in by
  // the weld gap, from circle to circle), inner arc back.
  Path outline;
  outline.closed = true;
  outline.segments.push_back(Line{PointAt(apex, r, a0), PointAt(apex, R, a0)});
  outline.segments.push_back(Arc{apex, R, a0, a0 + piece.outer.cutDegrees});
  const Point innerEnd = InnerEnd(piece, apex, allowance_);
  outline.segments.push_back(Line{PointAt(apex, R, a0 + piece.outer.cutDegrees), innerEnd});
  if (piece.squareInnerEnd) outline.segments.push_back(Line{innerEnd, PointAt(apex, r, a1)});
  outline.segments.push_back(Arc{apex, r, a0, a0 + piece.inner.cutDegrees, true});
  drawing_.Add(Ink::kCut, std::move(outline));
  Sketch sketch(drawing_);
  sketch.SetInk(Ink::kGuide);
  if (allowance_ > 0.0) sketch.Line(PointAt(apex, r, a1), PointAt(apex, R, a1));
  // Rolling lines from the inner to the outer arc, where the piece is cut.
  const auto flat = [&piece, a1](double fraction) { return a1 - fraction * piece.sweepDegrees; };
  // Whether a point at `degrees` on the outer or inner arc lies on the
  // piece as cut (a weld gap takes the left edge in).
  const auto onPiece = [&piece, a0](double degrees, bool outerArc) {
    return degrees <= a0 + (outerArc ? piece.outer : piece.inner).cutDegrees + 1e-9;
  };
  for (const double fraction : RollingLines(piece)) {
    const double a = flat(fraction);
    if (onPiece(a, false)) sketch.Line(PointAt(apex, r, a), PointAt(apex, R, a));
  }
  // Clocking ticks on both arcs, each labelled beside it, inside the piece.
  const double small = text_ * 0.7;
  const double tick = ClockTick(piece.slantLength);
  const double half = piece.sweepDegrees / 2.0;
  for (const ClockMark& mark : ClockMarks(piece)) {
    const double a = flat(mark.fraction);
    const std::string label = std::to_string(mark.degrees) + "\u00b0";
    const double room = Sketch::TextWidth(label, small) / 2.0 + 0.8;
    // Beside the tick towards the piece's middle.
    const double side = mark.fraction < 0.5 ? -1.0 : 1.0;
    for (const bool outerArc : {true, false}) {
      const double radius = outerArc ? R : r;
      if (!onPiece(a, outerArc)) continue;
      sketch.SetInk(Ink::kMark);
      sketch.Line(PointAt(apex, radius, a), PointAt(apex, outerArc ? R - tick : r + tick, a));
      if (tick < kClockTick) continue;
      const double baseline = outerArc ? R - tick + 0.3 : r + 0.8;
      const double turn = side * room / baseline * 180.0 / kPi;
      drawing_.Add(::Text{PointAt(apex, baseline, a + turn), label, small, Align::kCentre,
                          a + turn - 90.0, true});
    }
  }
  if (apexShown_) {
    // A centre mark: a cross, its circle dashed so that it cannot be taken
    // for a tile's alignment cross.
    sketch.SetInk(Ink::kMark);
    sketch.Line({apex.x - 3.0, apex.y}, {apex.x + 3.0, apex.y});
    sketch.Line({apex.x, apex.y - 3.0}, {apex.x, apex.y + 3.0});
    sketch.SetInk(Ink::kGuide);
    sketch.Add(Arc{apex, 1.5, 0.0, 360.0});
    sketch.Text({apex.x + 4.0, apex.y + 4.0 + text_ * 0.6}, "apex", text_ * 0.6);
  }

  // The neighbours along the arcs, across the middle, inside the piece,
  // clear of the clocking ticks.
  const double middle = (R + r) / 2.0;
  const LengthUnit unit = set.unit;
  const std::string inner = EndText(piece.SmallEnd(), "small end ", unit);
  const std::string outer = EndText(piece.LargeEnd(), "large end ", unit);
  const double innerHalf = Sketch::TextWidth(inner, small) / 2.0;
  const double outerHalf = Sketch::TextWidth(outer, small) / 2.0;
  // Above the inner arc's crown, high enough that the edges clear the text.
  double innerRise = r + 1.5 + tick;
  if (half < 89.0) innerRise = std::max(innerRise, (innerHalf + 1.5) / tubrix::Tan(Radians(half)));
  if (innerRise + small < middle - 2.0 * text_) {
    drawing_.Add(::Text{{apex.x, apex.y - innerRise}, inner, small, Align::kCentre, 0.0, true});
  }
  // Below the outer arc, low enough that the arc clears the text's ends.
  if (outerHalf < R) {
    const double outerRise = std::sqrt(R * R - outerHalf * outerHalf) - 1.5 - small - tick;
    if (outerRise > middle + 2.0 * text_) {
      drawing_.Add(::Text{{apex.x, apex.y - outerRise}, outer, small, Align::kCentre, 0.0, true});
    }
  }
  // The seams along the straight edges.
  const std::string before = piece.parts > 1 ? " \u2192 piece " + std::to_string(
                                                   piece.part == 1 ? piece.parts : piece.part - 1)
                                             : std::string();
  const std::string after = piece.parts > 1 ? " \u2192 piece " + std::to_string(
                                                  piece.part == piece.parts ? 1 : piece.part + 1)
                                            : std::string();
  const std::string left = (allowance_ > 0.0 ? "seam: fold / weld line" : "seam") + before;
  const std::string right = "seam" + after;
  if (Sketch::TextWidth(left, small) + 4.0 < piece.slantLength) {
    drawing_.Add(::Text{Plus(PointAt(apex, middle, a1), Scaled(Direction(a1 - 90.0), 1.5)), left,
                        small, Align::kCentre, a1 - 180.0, false});
  }
  if (Sketch::TextWidth(right, small) + 4.0 < piece.slantLength) {
    drawing_.Add(::Text{Plus(PointAt(apex, middle, a0), Scaled(Direction(a0 + 90.0), 1.5)), right,
                        small, Align::kCentre, a0, false});
  }
  const double halfChord = middle * tubrix::Sin(std::min(Radians(half), kPi / 2.0));
  DrawLabel(piece, static_cast<int>(set.pieces.pieces.size()), {apex.x, apex.y - middle},
            halfChord, R - r);
}

void PatternView::DrawPipe(const ChamberPiece& piece, const PatternSet& set) {
  // o: the top-left corner of the pattern as cut; the true pattern begins
  // the weld gap further left, the strip the allowance's width.
  const Point o{outlineOrigin_.x + allowance_, outlineOrigin_.y};
  const double w = piece.cutWidth, h = piece.height;
  const double trueLeft = o.x - (piece.width - piece.cutWidth);
  drawing_.Add(Ink::kCut, Path::Through({{o.x - allowance_, o.y},
                                         {o.x + w, o.y},
                                         {o.x + w, o.y + h},
                                         {o.x - allowance_, o.y + h}},
                                        true));
  Sketch sketch(drawing_);
  sketch.SetInk(Ink::kGuide);
  if (allowance_ > 0.0) sketch.Line(o, {o.x, o.y + h});
  const auto across = [&piece, trueLeft](double fraction) {
    return trueLeft + fraction * piece.width;
  };
  for (const double fraction : RollingLines(piece)) {
    const double x = across(fraction);
    if (x > o.x) sketch.Line({x, o.y}, {x, o.y + h});
  }
  const double small = text_ * 0.7;
  const double tick = ClockTick(h);
  const std::string left = allowance_ > 0.0 ? "seam: fold / weld line" : "seam";
  const double seamLength = Sketch::TextWidth(left, small) + 4.0;
  // The seams' texts go along the edges where they fit; where they reach
  // into the ticks' bands, the edges' ticks go unlabelled.
  const bool seamTexts = seamLength < h;
  const bool edgeLabels = seamLength + 2.0 * tick < h;
  for (const ClockMark& mark : ClockMarks(piece)) {
    const double x = across(mark.fraction);
    if (x < o.x - 1e-9) continue;
    sketch.SetInk(Ink::kMark);
    sketch.Line({x, o.y}, {x, o.y + tick});
    sketch.Line({x, o.y + h}, {x, o.y + h - tick});
    if (tick < kClockTick) continue;
    if (!edgeLabels && (mark.fraction == 0.0 || mark.fraction == 1.0)) continue;
    const std::string label = std::to_string(mark.degrees) + "\u00b0";
    const bool onLeft = mark.fraction < 0.5;
    const double at = onLeft ? x + 0.8 : x - 0.8;
    const Align align = onLeft ? Align::kLeft : Align::kRight;
    drawing_.Add(::Text{{at, o.y + tick - 0.3}, label, small, align, 0.0, true});
    drawing_.Add(::Text{{at, o.y + h - 0.8}, label, small, align, 0.0, true});
  }
  const double middle = o.x + w / 2.0;
  const LengthUnit unit = set.unit;
  if (h > 4.0 * text_ + 2.0 * tick) {
    drawing_.Add(::Text{{middle, o.y + small + 1.5 + tick}, EndText(piece.start, "", unit), small,
                        Align::kCentre, 0.0, true});
    drawing_.Add(::Text{{middle, o.y + h - 1.5 - tick}, EndText(piece.end, "", unit), small,
                        Align::kCentre, 0.0, true});
  }
  if (seamTexts) {
    drawing_.Add(
        ::Text{{o.x + 1.5 + small, o.y + h / 2.0}, left, small, Align::kCentre, 90.0, false});
    drawing_.Add(::Text{{o.x + w - 1.5, o.y + h / 2.0}, "seam", small, Align::kCentre, 90.0, false});
  }
  DrawLabel(piece, static_cast<int>(set.pieces.pieces.size()), {middle, o.y + h / 2.0}, w / 2.0,
            h);
}

// The piece's number and name inside the outline, so that a cut-out piece
// still says what it is and where it goes; left out when it would not fit
// in `room` mm right of the middle and `height` mm.
void PatternView::DrawLabel(const ChamberPiece& piece, int count, Point centre, double room,
                            double height) {
  const std::string number = std::to_string(piece.number) + " of " + std::to_string(count);
  const double width = std::max(Sketch::TextWidth(piece.name, text_),
                                Sketch::TextWidth(number, text_ * 0.8));
  if (width + 3.0 > room || text_ * 3.0 > height) return;
  Sketch sketch(drawing_);
  sketch.Text({centre.x + 1.0, centre.y - 1.0}, piece.name, text_, Align::kLeft, true);
  sketch.Text({centre.x + 1.0, centre.y + text_ + 0.5}, number, text_ * 0.8, Align::kLeft, true);
}

void PatternView::DrawFigures(const std::vector<std::string>& lines, double centre) {
  Sketch sketch(drawing_);
  double y = outlineHeight_ + 2.0;
  for (const std::string& line : lines) {
    y += LineHeight(text_);
    sketch.Text({centre, y - LineHeight(text_) * 0.3}, line, text_, Align::kCentre);
  }
}
