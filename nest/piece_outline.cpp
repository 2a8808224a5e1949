// SPDX-License-Identifier: GPL-3.0-or-later
#include "nest/piece_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "calc/portable_math.h"
#include "calc/segment_pieces.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// The point at `degrees` (counter-clockwise as seen on the sheet, 0 along
// +x) on the circle of `radius` round the origin, y downwards.
OutlinePoint OnCircle(double radius, double degrees) {
  return {radius * tubrix::Cos(degrees * kDegree), -radius * tubrix::Sin(degrees * kDegree)};
}

// The number of equal steps an arc of `sweep` degrees is cut into so that
// each stands off the circle of `radius` by at most `tolerance`.
int Steps(double radius, double sweep, double tolerance) {
  if (radius <= tolerance) return std::max(1, static_cast<int>(std::ceil(sweep / 90.0)));
  const double step = 2.0 * tubrix::Acos(radius / (radius + tolerance)) / kDegree;
  return std::clamp(static_cast<int>(std::ceil(sweep / step)), 1, 100000);
}

// The outer arc from `from` to `to` degrees (from < to), counter-clockwise:
// its ends on the circle, between them the corners of the polygon whose
// sides touch the circle, all outside it.
void OuterArc(std::vector<OutlinePoint>& points, double radius, double from, double to,
              double tolerance) {
  const int n = Steps(radius, to - from, tolerance);
  const double step = (to - from) / n;
  const double corner = radius / tubrix::Cos(step / 2.0 * kDegree);
  points.push_back(OnCircle(radius, from));
  for (int i = 0; i < n; ++i) points.push_back(OnCircle(corner, from + (i + 0.5) * step));
  points.push_back(OnCircle(radius, to));
}

// The inner arc from `from` back to `to` degrees (from > to), clockwise,
// by chords: inside the circle, so outside the piece.
void InnerArc(std::vector<OutlinePoint>& points, double radius, double from, double to,
              double tolerance) {
  const int n = Steps(radius, from - to, tolerance);
  const double step = (from - to) / n;
  for (int i = 0; i <= n; ++i) points.push_back(OnCircle(radius, from - i * step));
}

std::vector<OutlinePoint> Sector(const ChamberPiece& p, double allowance, double tolerance) {
  const double a0 = 90.0 - p.sweepDegrees / 2.0;
  const double a1 = 90.0 + p.sweepDegrees / 2.0;
  std::vector<OutlinePoint> points;
  // The right edge from the inner arc out, the outer arc, the left edge as
  // cut and the inner arc back.
  OuterArc(points, p.outer.radius, a0, a0 + p.outer.cutDegrees, tolerance);
  if (p.squareInnerEnd) {
    // The strip's square inner end, from its far side to the true edge,
    // where the inner arc begins.
    const OutlinePoint edge = OnCircle(p.inner.radius, a1);
    points.push_back({edge.x + tubrix::Cos((a1 + 90.0) * kDegree) * allowance,
                      edge.y - tubrix::Sin((a1 + 90.0) * kDegree) * allowance});
  }
  InnerArc(points, p.inner.radius, a0 + p.inner.cutDegrees, a0, tolerance);
  return points;
}

std::vector<OutlinePoint> Segment(const ChamberPiece& p, double allowance) {
  const SegmentOutline& s = *p.segment;
  const std::vector<FlatPoint> flat = OutlineCorners(s, allowance);
  std::vector<OutlinePoint> points;
  points.reserve(flat.size());
  // A cone's flat frame has y upwards, a pipe's runs down the sheet.
  for (const FlatPoint q : flat) points.push_back({q.x, s.cone ? -q.y : q.y});
  return points;
}

}  // namespace

std::vector<OutlinePoint> PieceOutline(const ChamberPiece& piece, double allowance,
                                       double tolerance) {
  switch (piece.shape) {
    case PieceShape::kSector:
      return Sector(piece, allowance, tolerance);
    case PieceShape::kSegment:
      if (piece.segment) return Segment(piece, allowance);
      break;
    case PieceShape::kRectangle:
      break;
  }
  const double w = piece.cutWidth + allowance, h = piece.height;
  return {{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}};
}
