// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/pattern_view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "draw/pattern_segment.h"
#include "draw/sketch.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRollingStep = 15.0;     // degrees of the developed sweep
constexpr double kRollingSpacing = 12.0;  // mm, the closest rolling lines come on the sheet

double Radians(double degrees) { return degrees * kPi / 180.0; }

Point Plus(Point p, Point q) { return {p.x + q.x, p.y + q.y}; }
Point Scaled(Point p, double factor) { return {p.x * factor, p.y * factor}; }

// The unit vector on the sheet at `degrees` (sheet convention, y down).
Point Direction(double degrees) { return PointAt({0.0, 0.0}, 1.0, degrees); }

double LineHeight(double text) { return text * 1.5; }

// The piece's sector edges, in degrees, symmetric about straight up: the
// right (clockwise) edge and the left one, which carries the allowance.
double RightEdge(const ChamberPiece& p) { return 90.0 - p.sweepDegrees / 2.0; }
double LeftEdge(const ChamberPiece& p) { return 90.0 + p.sweepDegrees / 2.0; }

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

std::vector<std::string> Figures(const PatternSet& set, const ChamberPiece& p) {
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
      lines.push_back("R over 1 m, lay the arcs out by chord and rise:");
      lines.push_back("outer arc chord " + L(p.outer.chord) + " rise " + L(p.outer.rise) +
                      ",  inner arc chord " + L(p.inner.chord) + " rise " + L(p.inner.rise));
    }
    lines.push_back(EndText(p.SmallEnd(), "small end ", unit) + ";  " +
                    EndText(p.LargeEnd(), "large end ", unit));
  } else {
    lines.push_back("circumference " + L(p.width) + " \u00d7 length " + L(p.height));
    if (s.straightened) {
      lines.push_back("nearly parallel: rolled as a straight pipe of the mean \u00d8" +
                      L((s.startDiameter + s.endDiameter) / 2.0));
    }
    lines.push_back(EndText(p.start, "", unit) + " (top);  " + EndText(p.end, "", unit) +
                    " (bottom)");
  }
  std::string sheet = "sheet " + LengthWithUnit(set.development.sheetThickness, unit);
  if (set.development.sheetThickness > 0.0) {
    sheet += " (mid-surface \u00d8" + L(s.smallDiameter) +
             (s.kind == SectionKind::kCone ? " to " + L(s.largeDiameter) : "") + ")";
  }
  const double allowance = set.pieces.options.seamAllowance;
  sheet += allowance > 0.0 ? ",  seam allowance " + LengthWithUnit(allowance, unit) +
                                 " beyond the dashed fold / weld line"
                           : ",  no seam allowance";
  lines.push_back(sheet);
  std::string area = "area " + AreaWithUnit(p.area, unit) + ",  box " + L(p.box.width) +
                     " \u00d7 " + L(p.box.height);
  if (allowance > 0.0) {
    area += " (" + L(p.boxWithAllowance.width) + " \u00d7 " + L(p.boxWithAllowance.height) +
            " with the allowance)";
  }
  lines.push_back(area);
  return lines;
}

// The step between rolling lines: 15 degrees, or a whole multiple of it
// where lines 15 degrees apart would come closer than kRollingSpacing mm on
// the outer arc (a small piece gets fewer lines).
double RollingStep(double outerRadius) {
  double step = kRollingStep;
  while (outerRadius * Radians(step) < kRollingSpacing && step < 360.0) step += kRollingStep;
  return step;
}

}  // namespace

PatternView::PatternView(const PatternSet& set, const ChamberPiece& piece, double textSize,
                         double captionCentre)
    : text_(textSize), allowance_(set.pieces.options.seamAllowance) {
  if (piece.shape == PieceShape::kSector) {
    MeasureCone(piece, allowance_);
  } else if (piece.shape == PieceShape::kSegment) {
    MeasureSegment(piece);
  } else {
    outlineWidth_ = piece.width + allowance_;
    outlineHeight_ = piece.height;
  }
  const std::vector<std::string> lines = Figures(set, piece);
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
  DrawFigures(lines, centre);
}

void PatternView::MeasureCone(const ChamberPiece& piece, double allowance) {
  // The box round the sector with the apex at (0, 0): its corners, the
  // outer arc's points on the axes within the sweep, and the strip's outer
  // corners.
  const double a0 = RightEdge(piece), a1 = LeftEdge(piece);
  const double r = piece.inner.radius, R = piece.outer.radius;
  double minX = std::numeric_limits<double>::max(), minY = minX;
  double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
  const auto take = [&](Point p) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  };
  const Point origin{0.0, 0.0};
  for (const double a : {a0, a1}) {
    take(PointAt(origin, r, a));
    take(PointAt(origin, R, a));
  }
  for (double extreme = -360.0; extreme <= 720.0; extreme += 90.0) {
    if (extreme > a0 && extreme < a1) take(PointAt(origin, R, extreme));
  }
  if (allowance > 0.0) {
    const Point out = Scaled(Direction(a1 + 90.0), allowance);
    take(Plus(PointAt(origin, r, a1), out));
    take(Plus(PointAt(origin, R, a1), out));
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
  Path outline;
  outline.closed = true;
  outline.segments.push_back(Line{PointAt(apex, r, a0), PointAt(apex, R, a0)});
  outline.segments.push_back(Arc{apex, R, a0, a1});
  if (allowance_ > 0.0) {
    const Point out = Scaled(Direction(a1 + 90.0), allowance_);
    const Point outer = PointAt(apex, R, a1), inner = PointAt(apex, r, a1);
    outline.segments.push_back(Line{outer, Plus(outer, out)});
    outline.segments.push_back(Line{Plus(outer, out), Plus(inner, out)});
    outline.segments.push_back(Line{Plus(inner, out), inner});
  } else {
    outline.segments.push_back(Line{PointAt(apex, R, a1), PointAt(apex, r, a1)});
  }
  outline.segments.push_back(Arc{apex, r, a0, a1, true});
  drawing_.Add(Ink::kCut, std::move(outline));
  Sketch sketch(drawing_);
  sketch.SetInk(Ink::kGuide);
  if (allowance_ > 0.0) sketch.Line(PointAt(apex, r, a1), PointAt(apex, R, a1));
  // Rolling lines from the inner to the outer arc, one straight up the
  // middle (however narrow the piece) and the rest every step either side,
  // clear of the edges.
  const double step = RollingStep(R);
  const double half = piece.sweepDegrees / 2.0;
  for (int k = 0; k == 0 || k * step < half - 1.0; ++k) {
    for (const double a : {90.0 + k * step, 90.0 - k * step}) {
      sketch.Line(PointAt(apex, r, a), PointAt(apex, R, a));
      if (k == 0) break;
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

  // The neighbours along the arcs, across the middle, inside the piece.
  const double small = text_ * 0.7;
  const double middle = (R + r) / 2.0;
  const LengthUnit unit = set.unit;
  const std::string inner = EndText(piece.SmallEnd(), "small end ", unit);
  const std::string outer = EndText(piece.LargeEnd(), "large end ", unit);
  const double innerHalf = Sketch::TextWidth(inner, small) / 2.0;
  const double outerHalf = Sketch::TextWidth(outer, small) / 2.0;
  // Above the inner arc's crown, high enough that the edges clear the text.
  double innerRise = r + 1.5;
  if (half < 89.0) innerRise = std::max(innerRise, (innerHalf + 1.5) / std::tan(Radians(half)));
  if (innerRise + small < middle - 2.0 * text_) {
    drawing_.Add(::Text{{apex.x, apex.y - innerRise}, inner, small, Align::kCentre, 0.0, true});
  }
  // Below the outer arc, low enough that the arc clears the text's ends.
  if (outerHalf < R) {
    const double outerRise = std::sqrt(R * R - outerHalf * outerHalf) - 1.5 - small;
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
  const double halfChord = middle * std::sin(std::min(Radians(half), kPi / 2.0));
  DrawLabel(piece, static_cast<int>(set.pieces.pieces.size()), {apex.x, apex.y - middle},
            halfChord, R - r);
}

void PatternView::DrawPipe(const ChamberPiece& piece, const PatternSet& set) {
  const Point o{outlineOrigin_.x + allowance_, outlineOrigin_.y};
  const double w = piece.width, h = piece.height;
  drawing_.Add(Ink::kCut, Path::Through({{o.x - allowance_, o.y},
                                         {o.x + w, o.y},
                                         {o.x + w, o.y + h},
                                         {o.x - allowance_, o.y + h}},
                                        true));
  Sketch sketch(drawing_);
  sketch.SetInk(Ink::kGuide);
  if (allowance_ > 0.0) sketch.Line(o, {o.x, o.y + h});
  // Rolling lines every 15 degrees of the pipe (w / 24), fewer where they
  // would crowd, from the middle out.
  double step = w / 24.0;
  while (step < kRollingSpacing && step < w) step += w / 24.0;
  const double middle = o.x + w / 2.0;
  for (int k = 0; k * step < w / 2.0 - 1.0; ++k) {
    for (const double x : {middle + k * step, middle - k * step}) {
      sketch.Line({x, o.y}, {x, o.y + h});
      if (k == 0) break;
    }
  }
  const double small = text_ * 0.7;
  const LengthUnit unit = set.unit;
  if (h > 4.0 * text_) {
    drawing_.Add(::Text{{middle, o.y + small + 1.5}, EndText(piece.start, "", unit), small,
                        Align::kCentre, 0.0, true});
    drawing_.Add(::Text{{middle, o.y + h - 1.5}, EndText(piece.end, "", unit), small,
                        Align::kCentre, 0.0, true});
  }
  const std::string left = allowance_ > 0.0 ? "seam: fold / weld line" : "seam";
  if (Sketch::TextWidth(left, small) + 4.0 < h) {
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
