// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/segment_pieces.h"
#include "calc/portable_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRadiansPerDegree = kPi / 180.0;

const char* SeamName(SeamPlace place) {
  switch (place) {
    case SeamPlace::kOutside:
      return "outside";
    case SeamPlace::kTop:
      return "top";
    case SeamPlace::kBottom:
      return "bottom";
    case SeamPlace::kInside:
      break;
  }
  return "inside";
}

// The segment's surface and cuts over the turns [from, to] from its seam.
class SegmentFlat {
 public:
  SegmentFlat(const BentSection& section, const BentSegment& segment)
      : section_(section), segment_(segment), seam_(segment.seamAzimuth * kRadiansPerDegree) {}

  FlatPoint On(const SegmentCut& cut, double turn) const {
    return FlatPointOf(section_, segment_, PointOnCut(section_, cut, seam_ + turn).axial, turn);
  }
  // The point `along` mm from the cut along the generator, towards the
  // other end (positive) or away from it.
  FlatPoint Along(const SegmentCut& cut, double turn, double along) const {
    const FlatPoint a = On(cut, turn);
    const FlatPoint b = On(&cut == &segment_.start ? segment_.end : segment_.start, turn);
    const double length = tubrix::Hypot(b.x - a.x, b.y - a.y);
    const double f = std::min(along, length / 2.0) / length;
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
  }
  // Where the piece's second straight edge (the generator at `to`), moved
  // into the piece parallel to itself by `gap` mm, meets the cut: the turn
  // nearest `to` at which the cut lies `gap` from that edge's line, found by
  // bisection to the last bit; nothing when the cut keeps nearer the edge
  // all the way back to `from`.
  std::optional<double> GapTurn(const SegmentCut& cut, double from, double to, double gap) const {
    const FlatPoint a = On(segment_.start, to);
    const FlatPoint b = On(segment_.end, to);
    const double length = tubrix::Hypot(b.x - a.x, b.y - a.y);
    if (!(length > 0.0)) return std::nullopt;
    FlatPoint inward{(b.y - a.y) / length, -(b.x - a.x) / length};
    const FlatPoint c = On(cut, from);
    if ((c.x - a.x) * inward.x + (c.y - a.y) * inward.y < 0.0) inward = {-inward.x, -inward.y};
    const auto depth = [&](double turn) {
      const FlatPoint p = On(cut, turn);
      return (p.x - a.x) * inward.x + (p.y - a.y) * inward.y;
    };
    // Back from the edge in growing steps until the cut lies deeper than
    // the gap, then halve the bracket.
    double near = to;
    double far = to;
    for (double step = (to - from) / 4096.0;; step *= 2.0) {
      far = std::max(from, to - step);
      if (depth(far) >= gap) break;
      if (far == from) return std::nullopt;
      near = far;
    }
    for (int i = 0; i < 200; ++i) {
      const double middle = (near + far) / 2.0;
      if (middle == near || middle == far) break;
      (depth(middle) >= gap ? far : near) = middle;
    }
    return std::abs(depth(far) - gap) <= std::abs(depth(near) - gap) ? far : near;
  }
  // The length in mm of the cut in the flat over [from, to]: chords of 256
  // and 512 equal steps, whose error falls as the square of the step,
  // extrapolated (to far below a micrometre on a smooth curve).
  double Length(const SegmentCut& cut, double from, double to) const {
    const auto chords = [&](int steps) {
      double sum = 0.0;
      FlatPoint a = On(cut, from);
      for (int i = 1; i <= steps; ++i) {
        const FlatPoint b = On(cut, from + (to - from) * i / steps);
        sum += tubrix::Hypot(b.x - a.x, b.y - a.y);
        a = b;
      }
      return sum;
    };
    const double coarse = chords(256);
    const double fine = chords(512);
    return fine + (fine - coarse) / 3.0;
  }
  // The turn from the seam at which the azimuth psi (radians) lies, 0 to 2 pi.
  double TurnOf(double psi) const {
    double turn = std::fmod(psi - seam_, 2.0 * kPi);
    if (turn < 0.0) turn += 2.0 * kPi;
    return turn;
  }
  std::vector<FlatPoint> Curve(const SegmentCut& cut, double from, double to) const {
    std::vector<FlatPoint> all = FlatCutCurve(section_, segment_, cut, kCurveTolerance);
    if (from <= 0.0 && to >= 2.0 * kPi) return all;
    // A split piece: the points of the whole curve within [from, to], which
    // keep its tolerance, and the true ends.
    std::vector<FlatPoint> part{On(cut, from)};
    const std::size_t n = all.size();
    for (std::size_t i = 1; i + 1 < n; ++i) {
      const double turn = TurnAtPoint(all[i]);
      if (turn > from + 1e-12 && turn < to - 1e-12) part.push_back(all[i]);
    }
    part.push_back(On(cut, to));
    return part;
  }

 private:
  // The turn of a point of the curve: its angle about the apex (cones) or
  // its place round the pipe.
  double TurnAtPoint(FlatPoint p) const {
    const double k = section_.slope;
    if (!section_.cone) {
      const double r = section_.startRadius;
      return (p.x + kPi * r) / r;
    }
    const double sine = std::abs(k) / std::sqrt(1.0 + k * k);
    return (tubrix::Atan2(p.y, p.x) - (kPi / 2.0 - kPi * sine)) / sine;
  }

  const BentSection& section_;
  const BentSegment& segment_;
  double seam_;
};

double PolygonArea(const std::vector<FlatPoint>& points) {
  double twice = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const FlatPoint a = points[i];
    const FlatPoint b = points[(i + 1) % points.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) / 2.0;
}

struct Extent {
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  void Take(FlatPoint p) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  PieceBox Box() const { return {maxX - minX, maxY - minY}; }
};

ChamberPiece SegmentPiece(const ChamberPiece& straight, const BentSection& section,
                          const BentSegment& segment, int part, int parts, SeamPlace seam,
                          double sheet, double allowance, double gap) {
  ChamberPiece piece;
  piece.section = section.section;
  piece.name = section.name + ", segment " + std::to_string(segment.number) + " of " +
               std::to_string(segment.count);
  piece.id = section.id + "-segment-" + std::to_string(segment.number);
  if (parts > 1) {
    piece.name += ", piece " + std::to_string(part) + " of " + std::to_string(parts);
    piece.id += "-piece-" + std::to_string(part);
  }
  piece.part = part;
  piece.parts = parts;
  piece.shape = PieceShape::kSegment;
  const auto end = [&](const PieceEnd& outer, bool first, double axial, int neighbour) {
    PieceEnd e = outer;
    if (first) return e;
    e.label = {};
    e.diameter = 2.0 * section.RadiusAt(axial) - sheet;
    e.neighbour = "segment " + std::to_string(neighbour);
    return e;
  };
  piece.start = end(straight.start, segment.number == 1, segment.start.axial, segment.number - 1);
  piece.end = end(straight.end, segment.number == segment.count, segment.end.axial,
                  segment.number + 1);

  auto outline = std::make_shared<SegmentOutline>();
  outline->segment = segment.number;
  outline->segments = segment.count;
  outline->cone = section.cone;
  outline->jointAngle = section.jointAngle;
  outline->startJoint = segment.startJoint;
  outline->endJoint = segment.endJoint;
  outline->axisLength = segment.axisLength;
  outline->shortestGenerator = segment.shortestGenerator;
  outline->longestGenerator = segment.longestGenerator;
  outline->sweepDegrees = section.sweepDegrees / parts;
  outline->seam = SeamName(seam);
  const SegmentFlat flat(section, segment);
  const double from = 2.0 * kPi * (part - 1) / parts;
  const double to = 2.0 * kPi * part / parts;
  // A weld gap takes the second edge in, parallel to itself, as on a
  // straight piece: each cut then ends where the moved edge meets it.
  double startTo = to;
  double endTo = to;
  if (gap > 0.0) {
    const std::optional<double> startGap = flat.GapTurn(segment.start, from, to, gap);
    const std::optional<double> endGap = flat.GapTurn(segment.end, from, to, gap);
    if (startGap && endGap) {
      startTo = *startGap;
      endTo = *endGap;
      outline->weldGap = gap;
    }
  }
  outline->startCurve = flat.Curve(segment.start, from, startTo);
  outline->endCurve = flat.Curve(segment.end, from, endTo);
  outline->startCurveLength = flat.Length(segment.start, from, to);
  outline->endCurveLength = flat.Length(segment.end, from, to);
  outline->startCurveCutLength =
      startTo == to ? outline->startCurveLength : flat.Length(segment.start, from, startTo);
  outline->endCurveCutLength =
      endTo == to ? outline->endCurveLength : flat.Length(segment.end, from, endTo);
  // A generator's stretch between the cuts is on the piece as cut when it
  // lies before the moved edge at both cuts.
  const double last = std::min(startTo, endTo);
  const auto within = [&](double turn) { return turn >= from - 1e-12 && turn <= last + 1e-12; };
  for (const double psi : {0.0, kPi}) {
    double turn = flat.TurnOf(psi);
    // The seam's own generator is both edges; draw it on both.
    for (const double t : {turn, turn == 0.0 ? 2.0 * kPi : -1.0}) {
      if (t < 0.0 || !within(t)) continue;
      auto& lines = psi == 0.0 ? outline->insideLines : outline->outsideLines;
      lines.push_back({flat.On(segment.start, t), flat.On(segment.end, t)});
    }
  }
  for (int degrees = kRollingLineDegrees; degrees < 360; degrees += kRollingLineDegrees) {
    if (degrees == 180) continue;  // the outside's own line
    const double t = flat.TurnOf(degrees * kRadiansPerDegree);
    // Strictly between the edges: the seam's generator is the outline.
    if (t <= 1e-9 || t >= 2.0 * kPi - 1e-9 || !within(t)) continue;
    outline->rollingLines.push_back({flat.On(segment.start, t), flat.On(segment.end, t)});
  }
  for (const int degrees : {0, 90, 180, 270}) {
    const double turn = flat.TurnOf(degrees * kRadiansPerDegree);
    for (const double t : {turn, turn == 0.0 ? 2.0 * kPi : -1.0}) {
      if (t < 0.0 || !within(t)) continue;
      for (const SegmentCut* cut : {&segment.start, &segment.end}) {
        outline->ticks.push_back({flat.On(*cut, t), flat.Along(*cut, t, kClockingTick)});
        outline->tickDegrees.push_back(degrees);
      }
    }
  }

  // The polygon of the pattern: the start curve, the second edge, the end
  // curve back, the first edge.
  std::vector<FlatPoint> polygon = outline->startCurve;
  polygon.insert(polygon.end(), outline->endCurve.rbegin(), outline->endCurve.rend());
  piece.area = PolygonArea(polygon);
  if (outline->weldGap > 0.0) {
    std::vector<FlatPoint> whole = flat.Curve(segment.start, from, to);
    const std::vector<FlatPoint> back = flat.Curve(segment.end, from, to);
    whole.insert(whole.end(), back.rbegin(), back.rend());
    piece.gapArea = PolygonArea(whole) - piece.area;
  }
  Extent extent;
  for (const FlatPoint p : polygon) extent.Take(p);
  piece.box = extent.Box();
  // The strip along the second edge, outwards from the piece.
  const FlatPoint a = outline->startCurve.back();
  const FlatPoint b = outline->endCurve.back();
  const double length = tubrix::Hypot(b.x - a.x, b.y - a.y);
  piece.allowanceArea = allowance * length;
  if (allowance > 0.0 && length > 0.0) {
    FlatPoint normal{(b.y - a.y) / length, -(b.x - a.x) / length};
    const FlatPoint c = outline->startCurve.front();
    if ((c.x - a.x) * normal.x + (c.y - a.y) * normal.y > 0.0) normal = {-normal.x, -normal.y};
    extent.Take({a.x + normal.x * allowance, a.y + normal.y * allowance});
    extent.Take({b.x + normal.x * allowance, b.y + normal.y * allowance});
  }
  piece.boxWithAllowance = extent.Box();
  piece.slantLength = segment.longestGenerator;
  piece.sweepDegrees = outline->sweepDegrees;
  piece.segment = std::move(outline);
  return piece;
}

}  // namespace

ChamberPieces CutBentChamber(const ChamberDevelopment& development, const ChamberBends& bends,
                             const PieceOptions& options) {
  ChamberPieces cut = CutChamber(development, options);
  if (bends.sections.empty() || !bends.refusal.empty()) return cut;
  std::vector<ChamberPiece> pieces;
  for (const ChamberPiece& piece : cut.pieces) {
    const BentSection* bent = bends.Find(piece.section);
    if (bent == nullptr) {
      pieces.push_back(piece);
      continue;
    }
    if (piece.part != 1) continue;
    // The gap where the straight pieces of the section take it: a segment's
    // pieces sweep as those do and lie on the same cone, no nearer its apex.
    const double gap = piece.gapArea > 0.0 || piece.cutWidth < piece.width
                           ? cut.options.weldGap
                           : 0.0;
    const int parts = bent->cone ? PieceCount(bent->sweepDegrees, cut.options.maxSweep) : 1;
    for (const BentSegment& segment : bent->segments) {
      for (int part = 1; part <= parts; ++part) {
        pieces.push_back(SegmentPiece(piece, *bent, segment, part, parts, bends.seam,
                                      development.sheetThickness, cut.options.seamAllowance,
                                      gap));
      }
    }
  }
  cut.pieces = std::move(pieces);
  cut.area = 0.0;
  cut.areaWithAllowances = 0.0;
  int number = 0;
  for (ChamberPiece& piece : cut.pieces) {
    piece.number = ++number;
    cut.area += piece.area;
    cut.areaWithAllowances += piece.area + piece.allowanceArea;
  }
  return cut;
}

std::vector<FlatPoint> OutlineCorners(const SegmentOutline& s, double allowance) {
  std::vector<FlatPoint> points = s.startCurve;
  const FlatPoint a = s.startCurve.back();
  const FlatPoint b = s.endCurve.back();
  const double length = tubrix::Hypot(b.x - a.x, b.y - a.y);
  if (allowance > 0.0 && length > 0.0) {
    // The strip along the second edge, away from the piece.
    FlatPoint n{(b.y - a.y) / length, -(b.x - a.x) / length};
    const FlatPoint c = s.startCurve.front();
    if ((c.x - a.x) * n.x + (c.y - a.y) * n.y > 0.0) n = {-n.x, -n.y};
    points.push_back({a.x + n.x * allowance, a.y + n.y * allowance});
    points.push_back({b.x + n.x * allowance, b.y + n.y * allowance});
  }
  points.insert(points.end(), s.endCurve.rbegin(), s.endCurve.rend());
  return points;
}
