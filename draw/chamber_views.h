// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "calc/bent_chamber.h"
#include "draw/drawing.h"
#include "draw/pattern_set.h"

// A bent chamber seen from the side and from above: its centreline, its
// outline and every joint, to a standard scale, with the overall size of
// the box it takes. Built once as drawing geometry; the SVG and the PDF
// only render it.
//
// The views' frame. u is the chamber's starting axis (the direction of
// flow at the header), v the outside of the first bend (the opposite of
// the direction it turns towards: up when the first bend has ROLL 0) and
// w = v x u. The side view projects onto the first bend's plane (u, v),
// seen along w: flow from left to right, v up. The top view projects onto
// the plane perpendicular to it through the starting axis (u, w), seen
// from the v side: u to the right, w up, and it stands under the side
// view with u in line, as first-angle projection places a plan. Both
// share one scale. The top view is drawn when any bend has a ROLL other
// than 0; otherwise the chamber lies in the first bend's plane, and the
// top view would show only its largest diameter, which the box gives.
//
// What is drawn, all on the sheet's mid-surface diameters (those the
// patterns are developed on):
// - the centreline through the chamber's start, every joint and every
//   section's end (dashed);
// - each segment's outline: the true projections of its two generators
//   that lie square to both its axis and the viewing direction. Where the
//   segment's axis lies in the view's plane these are exactly its
//   silhouette; where it leans out of the plane, a cone's true silhouette
//   runs slightly apart from them (a pipe's never does). A segment seen
//   end on has none: its end curves are its outline;
// - the chamber's two ends (in the outline's ink) and every joint and every
//   section's end (in the marks' ink): the edge of that plane on the
//   upstream segment's mid-surface, an ellipse in space. Where the plane is
//   square to the view it is drawn as the line it projects to; otherwise
//   as a closed polyline with its corners on the true projected ellipse and
//   every chord within kViewTolerance of it on the drawing.
//
// The overall box is the chamber's extent along u, v and w (length, height
// and width): exact, from the extremes of every end curve, on the
// mid-surface, in the set's unit.
class ChamberViews {
 public:
  // For the bends of the set (none: Empty()). textSize: the texts' em height, mm.
  ChamberViews(const PatternSet& set, double textSize);

  // A straight chamber: no views to draw.
  bool Empty() const { return segments_.empty(); }
  // Whether the top view is drawn (some bend is rolled).
  bool HasTopView() const { return topView_; }

  // The chamber's extent in mm along u (length), v (height) and w (width).
  double Length() const { return high_[0] - low_[0]; }
  double Height() const { return high_[1] - low_[1]; }
  double Width() const { return high_[2] - low_[2]; }

  // The block's size in mm with the views drawn at `scale` (drawing mm per
  // chamber mm): the captions, the views and the box's line.
  double BlockWidth(double scale) const;
  double BlockHeight(double scale) const;
  // The largest standard scale (1:1, 1:2, 1:2.5, 1:4, 1:5, 1:10, 1:20 and so
  // on) at which the block fits `width` by `height` mm; the smallest there
  // is (1:10^9) when none does.
  double FitScale(double width, double height) const;

  // The block at `scale`, its top-left corner at (0, 0), of the size above:
  // each view's shapes in a named layer ("side-view", "top-view"), the
  // box's line in the side view's. Empty for a straight chamber.
  Drawing Block(double scale) const;

 private:
  // One straight piece of the centreline: a segment of a bent section or a
  // whole straight section, a cone (or pipe) with its radius r(t) = radius
  // + slope t at the distance t along its axis from `start`, between two
  // cuts.
  struct Cut {
    double at = 0.0;   // t, mm
    double tau = 0.0;  // the lean, as bent_chamber.h defines it; 0 square
  };
  struct Piece {
    Vector3 start, direction, inside;
    double radius = 0.0;
    double slope = 0.0;
    Cut first, last;
  };
  // A planar ellipse in space: centre + a cos phi + b sin phi.
  struct Ellipse {
    Vector3 centre, a, b;
  };

  Ellipse EndCurve(const Piece& piece, const Cut& cut) const;
  // The view onto (right, up): the chamber point p at ((p.right - left) scale,
  // (top - p.up) scale).
  void DrawView(Drawing& view, Vector3 right, Vector3 up, double left, double top,
                double scale) const;
  std::string Caption(bool top, double scale) const;
  std::string BoxLine() const;

  std::vector<Piece> segments_;
  std::vector<Vector3> centreline_;
  Vector3 u_, v_, w_;
  double low_[3] = {0.0, 0.0, 0.0};
  double high_[3] = {0.0, 0.0, 0.0};
  bool topView_ = false;
  double text_ = 3.0;
  LengthUnit unit_ = LengthUnit::kMillimetre;
};

// The views of the set's bent chamber as a block for a page's layout, to
// the largest standard scale at which they fit `width` by `height` mm
// (the block no larger, where any does), texts `textSize` mm; its size is
// its own width and height. An empty drawing (0 by 0) for a straight
// chamber.
Drawing ChamberViewsBlock(const PatternSet& set, double width, double height, double textSize);

// How far, in mm, a joint's polyline may run from its true curve.
inline constexpr double kViewTolerance = 0.01;
