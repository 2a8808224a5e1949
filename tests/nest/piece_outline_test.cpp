// SPDX-License-Identifier: GPL-3.0-or-later
#include "nest/piece_outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

#include "calc/compute_chamber.h"
#include "draw/pattern_set.h"
#include "draw/pattern_view.h"

namespace {

// The pattern sets the outlines are checked on: every kind of piece, with
// and without a strip, a strip wider than a cone's small radius (its inner
// end square), a weld gap, and a bent section's segments.
struct Case {
  const char* name;
  PieceOptions options;
  std::vector<SectionBend> bends;
};

const Case kCases[] = {
    {"plain", {}, {}},
    {"allowance", {8.0, 180.0, 0.0}, {}},
    {"square inner end", {70.0, 180.0, 0.0}, {}},
    {"weld gap", {0.0, 60.0, 1.0}, {}},
    {"bent", {6.0, 180.0, 0.0}, {{"diffuser-cone-1", 90.0, 4, 0.0}, {"stinger", 30.0, 2, 0.0}}},
};

PatternSet SetOf(const Case& c) {
  ChamberDesign design;
  ComputeChamber(design);
  const ChamberDevelopment development = DevelopChamber(design, 1.0);
  return PatternSet(development, c.options, LengthUnit::kMillimetre,
                    BendChamber(development, {c.bends, SeamPlace::kInside}));
}

struct Pt {
  double x, y;
};

double SegmentDistance(Pt p, Pt a, Pt b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Inside the polygon or on its edge (within `on` mm), by the even-odd rule.
bool Covers(const std::vector<OutlinePoint>& polygon, Pt p, double on) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Pt a{polygon[i].x, polygon[i].y}, b{polygon[j].x, polygon[j].y};
    if (SegmentDistance(p, a, b) <= on) return true;
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

// The view's true cut outline as points every 0.5 mm or so, and as a
// measure of how far a point lies from it; relative to the view's apex.
struct TrueOutline {
  std::vector<Pt> samples;
  std::vector<std::pair<Pt, Pt>> lines;
  std::vector<Arc> arcs;

  double Distance(Pt p) const {
    double best = std::numeric_limits<double>::max();
    for (const auto& [a, b] : lines) best = std::min(best, SegmentDistance(p, a, b));
    for (const Arc& arc : arcs) {
      // The sheet's angles: counter-clockwise as seen, y down.
      double degrees = std::atan2(-(p.y - arc.centre.y), p.x - arc.centre.x) * 180.0 /
                       std::numbers::pi;
      while (degrees < arc.startDegrees) degrees += 360.0;
      if (degrees <= arc.endDegrees) {
        best = std::min(best, std::abs(std::hypot(p.x - arc.centre.x, p.y - arc.centre.y) -
                                       arc.radius));
      }
      for (const Point end : {StartOf(arc), EndOf(arc)}) {
        best = std::min(best, std::hypot(p.x - end.x, p.y - end.y));
      }
    }
    return best;
  }
};

TrueOutline CutOf(const PatternView& view) {
  TrueOutline outline;
  const Point apex = view.Apex();
  const auto rel = [apex](Point p) { return Pt{p.x - apex.x, p.y - apex.y}; };
  const auto add = [&](const auto& segment) {
    using T = std::decay_t<decltype(segment)>;
    if constexpr (std::is_same_v<T, Line>) {
      const Pt a = rel(segment.from), b = rel(segment.to);
      outline.lines.push_back({a, b});
      for (int i = 0; i <= 50; ++i) {
        outline.samples.push_back({a.x + (b.x - a.x) * i / 50.0, a.y + (b.y - a.y) * i / 50.0});
      }
    } else {
      Arc arc = segment;
      arc.centre = {arc.centre.x - apex.x, arc.centre.y - apex.y};
      outline.arcs.push_back(arc);
      const int n = 2000;
      for (int i = 0; i <= n; ++i) {
        const double a = arc.startDegrees + (arc.endDegrees - arc.startDegrees) * i / n;
        const Point p = PointAt(arc.centre, arc.radius, a);
        outline.samples.push_back({p.x, p.y});
      }
    }
  };
  for (const Shape& shape : view.Geometry().Shapes()) {
    if (shape.ink != Ink::kCut) continue;
    if (const Path* path = std::get_if<Path>(&shape.geometry)) {
      for (const auto& segment : path->segments) std::visit(add, segment);
    }
  }
  return outline;
}

TEST(PieceOutline, HoldsTheDrawnCutOutlineWithinTheTolerance) {
  for (const Case& c : kCases) {
    const PatternSet set = SetOf(c);
    ASSERT_FALSE(set.pieces.pieces.empty()) << c.name;
    for (const ChamberPiece& piece : set.pieces.pieces) {
      SCOPED_TRACE(std::string(c.name) + ": " + piece.name);
      const PatternView view(set, piece, 4.0);
      const TrueOutline truth = CutOf(view);
      ASSERT_FALSE(truth.samples.empty());
      const std::vector<OutlinePoint> polygon =
          PieceOutline(piece, set.pieces.options.seamAllowance);
      // Every point of the true outline inside the polygon or on it ...
      int outside = 0;
      for (const Pt p : truth.samples) outside += Covers(polygon, p, 1e-7) ? 0 : 1;
      EXPECT_EQ(outside, 0);
      // ... and every corner of the polygon within the tolerance of it.
      double farthest = 0.0;
      for (const OutlinePoint q : polygon) farthest = std::max(farthest, truth.Distance({q.x, q.y}));
      EXPECT_LE(farthest, kOutlineTolerance + 1e-9);
    }
  }
}

TEST(PieceOutline, TighterToleranceGivesMoreCorners) {
  const PatternSet set = SetOf(kCases[0]);
  const ChamberPiece& cone = set.pieces.pieces[1];
  ASSERT_EQ(cone.shape, PieceShape::kSector);
  EXPECT_GT(PieceOutline(cone, 0.0, 0.01).size(), 2 * PieceOutline(cone, 0.0, 0.05).size() - 4);
}

}  // namespace
