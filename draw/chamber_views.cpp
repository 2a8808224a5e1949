// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/chamber_views.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <utility>

#include "calc/char_conv.h"
#include "calc/portable_math.h"
#include "draw/sketch.h"

namespace {

Vector3 Plus(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3 Times(Vector3 a, double f) { return {a.x * f, a.y * f, a.z * f}; }
double Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Norm(Vector3 a) { return std::sqrt(Dot(a, a)); }

// A unit vector square to the unit vector d: only the circles of square
// ends are drawn from it, and they are the same whichever it is.
Vector3 SquareTo(Vector3 d) {
  const Vector3 other = std::abs(d.x) <= std::abs(d.y) && std::abs(d.x) <= std::abs(d.z)
                            ? Vector3{1.0, 0.0, 0.0}
                        : std::abs(d.y) <= std::abs(d.z) ? Vector3{0.0, 1.0, 0.0}
                                                          : Vector3{0.0, 0.0, 1.0};
  const Vector3 square = Cross(d, other);
  return Times(square, 1.0 / Norm(square));
}

// sqrt(x^2 + y^2), from correctly rounded operations alone, so that it
// gives the same bits on every machine (the figures here are far from
// overflowing).
double Length2(double x, double y) { return std::sqrt(x * x + y * y); }

Point Plus(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point Times(Point a, double f) { return {a.x * f, a.y * f}; }

// The denominator of a scale 1:n, as a drawing's title block writes it.
std::string ScaleText(double scale) {
  const double denominator = 1.0 / scale;
  const double whole = std::round(denominator);
  char digits[64];
  const auto end = std::abs(denominator - whole) < 1e-9 * whole
                       ? tubrix::ToChars(std::begin(digits), std::end(digits), whole,
                                       std::chars_format::fixed, 0)
                             .ptr
                       : tubrix::ToChars(std::begin(digits), std::end(digits), denominator,
                                       std::chars_format::fixed, 1)
                             .ptr;
  return "1:" + std::string(digits, end);
}

// Heights within the block, in ems of its text: a caption's band with the
// caption's baseline in it, and the box's line under the views.
constexpr double kCaptionBand = 1.8;
constexpr double kCaptionBaseline = 1.2;
constexpr double kBoxBaseline = 1.4;

}  // namespace

ChamberViews::ChamberViews(const PatternSet& set, double textSize)
    : text_(textSize), unit_(set.unit) {
  const ChamberBends& bends = set.bends;
  if (bends.sections.empty() || !bends.refusal.empty()) return;
  const double thickness = set.development.sheetThickness;
  Vector3 point;
  Vector3 direction{1.0, 0.0, 0.0};
  for (std::size_t index = 0; index < set.development.sections.size(); ++index) {
    const SectionDevelopment& section = set.development.sections[index];
    if (const BentSection* bent = bends.Find(index)) {
      for (const BentSegment& segment : bent->segments) {
        segments_.push_back({segment.startPoint, segment.direction, segment.inside,
                             bent->RadiusAt(segment.start.axial), bent->slope,
                             {0.0, segment.start.tau}, {segment.axisLength, segment.end.tau}});
      }
      point = bent->endPoint;
      direction = bent->endDirection;
      continue;
    }
    // A straight section, on the same mid-surface diameters as its pattern.
    const bool cone = section.kind == SectionKind::kCone;
    const double first = cone ? (section.startDiameter + thickness) / 2.0
                              : section.smallDiameter / 2.0;
    const double last = cone ? (section.endDiameter + thickness) / 2.0 : first;
    segments_.push_back({point, direction, SquareTo(direction), first,
                         (last - first) / section.length, {0.0, 0.0}, {section.length, 0.0}});
    point = Plus(point, Times(direction, section.length));
  }
  centreline_ = bends.centreline;
  u_ = {1.0, 0.0, 0.0};
  v_ = Times(bends.sections.front().segments.front().inside, -1.0);
  w_ = Cross(v_, u_);
  for (const BentSection& bent : bends.sections) topView_ = topView_ || bent.bend.roll != 0.0;

  // The box: the extremes of every end curve, which bound each segment's
  // surface (a linear function is extreme on its generators' ends).
  const Vector3 axes[3] = {u_, v_, w_};
  for (int k = 0; k < 3; ++k) {
    low_[k] = HUGE_VAL;
    high_[k] = -HUGE_VAL;
  }
  for (const Piece& piece : segments_) {
    for (const Cut& cut : {piece.first, piece.last}) {
      const Ellipse curve = EndCurve(piece, cut);
      for (int k = 0; k < 3; ++k) {
        const double centre = Dot(curve.centre, axes[k]);
        const double reach = Length2(Dot(curve.a, axes[k]), Dot(curve.b, axes[k]));
        low_[k] = std::min(low_[k], centre - reach);
        high_[k] = std::max(high_[k], centre + reach);
      }
    }
  }
}

// The cut's plane holds the points with (t - cut.at) = tau i, i the
// distance from the axis towards the inside, and the cone those with
// i^2 + j^2 = (r + slope (t - cut.at))^2, j the distance to the side; so
// on the plane j^2 = r^2 + 2 r slope tau i - (1 - slope^2 tau^2) i^2:
// with m = 1 - slope^2 tau^2, the ellipse about i = r slope tau / m that
// reaches r / m either way in i and r / sqrt(m) either way in j. A point
// at i, j lies at the axis point + i (inside + tau direction) + j side.
ChamberViews::Ellipse ChamberViews::EndCurve(const Piece& piece, const Cut& cut) const {
  const double r = piece.radius + piece.slope * cut.at;
  const double m = 1.0 - piece.slope * piece.slope * cut.tau * cut.tau;
  const Vector3 lean = Plus(piece.inside, Times(piece.direction, cut.tau));
  const Vector3 side = Cross(piece.direction, piece.inside);
  const Vector3 axisPoint = Plus(piece.start, Times(piece.direction, cut.at));
  return {Plus(axisPoint, Times(lean, r * piece.slope * cut.tau / m)), Times(lean, r / m),
          Times(side, r / std::sqrt(m))};
}

double ChamberViews::BlockWidth(double scale) const {
  if (Empty()) return 0.0;
  return std::max({Length() * scale, Sketch::TextWidth(Caption(false, scale), text_),
                   topView_ ? Sketch::TextWidth(Caption(true, scale), text_) : 0.0,
                   Sketch::TextWidth(BoxLine(), text_)});
}

double ChamberViews::BlockHeight(double scale) const {
  if (Empty()) return 0.0;
  double height = kCaptionBand * text_ + Height() * scale + kCaptionBand * text_;
  if (topView_) height += kCaptionBand * text_ + Width() * scale;
  return height;
}

double ChamberViews::FitScale(double width, double height) const {
  double scale = 1.0;
  for (double decade = 1.0; decade <= 1e9; decade *= 10.0) {
    for (const double step : {1.0, 2.0, 2.5, 4.0, 5.0}) {
      scale = 1.0 / (step * decade);
      if (BlockWidth(scale) <= width && BlockHeight(scale) <= height) return scale;
    }
  }
  return scale;
}

std::string ChamberViews::Caption(bool top, double scale) const {
  return (top ? "Top view " : "Side view, first bend's plane, ") + ScaleText(scale);
}

std::string ChamberViews::BoxLine() const {
  return "Box L \u00d7 H \u00d7 W: " + ::Length(Length(), unit_) + " \u00d7 " +
         ::Length(Height(), unit_) + " \u00d7 " + ::Length(Width(), unit_) + " " +
         std::string(UnitSymbol(unit_)) + " (mid-wall)";
}

void ChamberViews::DrawView(Drawing& view, Vector3 right, Vector3 up, double left, double top,
                            double scale) const {
  const auto at = [&](Vector3 p) -> Point {
    return {(Dot(p, right) - left) * scale, (top - Dot(p, up)) * scale};
  };
  const auto along = [&](Vector3 d) -> Point {
    return {Dot(d, right) * scale, -Dot(d, up) * scale};
  };
  Sketch sketch(view);
  sketch.SetInk(Ink::kGuide);
  std::vector<Point> centreline;
  for (const Vector3& p : centreline_) centreline.push_back(at(p));
  sketch.Add(Path::Through(centreline, false));

  // The generators square to the axis and to the viewing direction.
  const Vector3 looking = Cross(up, right);
  sketch.SetInk(Ink::kOutline);
  for (const Piece& piece : segments_) {
    const Vector3 across = Cross(looking, piece.direction);
    const double length = Norm(across);
    if (length < 1e-9) continue;  // seen end on
    for (const double sign : {1.0, -1.0}) {
      const Vector3 generator = Times(across, sign / length);
      const double cosine = Dot(generator, piece.inside);
      Point ends[2];
      for (int e = 0; e < 2; ++e) {
        const Cut& cut = e == 0 ? piece.first : piece.last;
        const double r = piece.radius + piece.slope * cut.at;
        const double lean = cut.tau * cosine;
        const double t = cut.at + r * lean / (1.0 - piece.slope * lean);
        const double radius = r / (1.0 - piece.slope * lean);
        ends[e] = at(Plus(Plus(piece.start, Times(piece.direction, t)),
                          Times(generator, radius)));
      }
      sketch.Line(ends[0], ends[1]);
    }
  }

  // The ends and the joints: a line where the plane is square to the view,
  // else the projected ellipse through points on it, N of them so that
  // every chord keeps within the tolerance: an ellipse c + a cos + b sin is
  // the unit circle's image under [a b], whose chords of the angle 2 pi / N
  // lie within 1 - cos(pi / N) of their arcs, stretched at most by the
  // matrix's largest singular value, itself at most its Frobenius norm.
  const auto curve = [&](const Piece& piece, const Cut& cut, Ink ink) {
    const Ellipse ellipse = EndCurve(piece, cut);
    const Point c = at(ellipse.centre), a = along(ellipse.a), b = along(ellipse.b);
    const double na = Length2(a.x, a.y), nb = Length2(b.x, b.y);
    sketch.SetInk(ink);
    if (std::abs(a.x * b.y - a.y * b.x) <= 1e-12 * na * nb || na == 0.0 || nb == 0.0) {
      const Point longer = na >= nb ? a : b;
      const double norm = std::max(na, nb);
      if (norm == 0.0) return;
      const Point unit = Times(longer, 1.0 / norm);
      const double reach =
          Length2(a.x * unit.x + a.y * unit.y, b.x * unit.x + b.y * unit.y);
      sketch.Line(Plus(c, Times(unit, -reach)), Plus(c, Times(unit, reach)));
      return;
    }
    // 1 - cos(pi / N) <= (pi / N)^2 / 2, so N >= pi sqrt(stretch / (2 tolerance)) will do.
    const double stretch = Length2(na, nb);
    const int count = std::max(
        8, static_cast<int>(std::ceil(std::numbers::pi * std::sqrt(stretch / (2.0 * kViewTolerance)))));
    std::vector<Point> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const double phi = 2.0 * std::numbers::pi * i / count;
      points.push_back(Plus(c, Plus(Times(a, tubrix::Cos(phi)), Times(b, tubrix::Sin(phi)))));
    }
    sketch.Add(Path::Through(points, true));
  };
  curve(segments_.front(), segments_.front().first, Ink::kOutline);
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    curve(segments_[i], segments_[i].last,
          i + 1 == segments_.size() ? Ink::kOutline : Ink::kMark);
  }
}

Drawing ChamberViews::Block(double scale) const {
  Drawing block;
  if (Empty()) return block;
  block.width = BlockWidth(scale);
  block.height = BlockHeight(scale);
  double y = 0.0;
  Drawing side;
  Sketch sketch(side);
  sketch.Text({0.0, kCaptionBaseline * text_}, Caption(false, scale), text_);
  Drawing sideView;
  DrawView(sideView, u_, v_, low_[0], high_[1], scale);
  side.Append(sideView, {0.0, kCaptionBand * text_});
  y = kCaptionBand * text_ + Height() * scale;
  Drawing top;
  if (topView_) {
    Sketch topSketch(top);
    topSketch.Text({0.0, y + kCaptionBaseline * text_}, Caption(true, scale), text_);
    Drawing topView;
    DrawView(topView, u_, w_, low_[0], high_[2], scale);
    top.Append(topView, {0.0, y + kCaptionBand * text_});
    y += kCaptionBand * text_ + Width() * scale;
  }
  sketch.Text({0.0, y + kBoxBaseline * text_}, BoxLine(), text_);
  block.AppendLayer(side, {0.0, 0.0}, "side-view", "Side view");
  if (topView_) block.AppendLayer(top, {0.0, 0.0}, "top-view", "Top view");
  return block;
}

Drawing ChamberViewsBlock(const PatternSet& set, double width, double height, double textSize) {
  const ChamberViews views(set, textSize);
  if (views.Empty()) return Drawing();
  return views.Block(views.FitScale(width, height));
}
