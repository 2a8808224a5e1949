// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "calc/bent_chamber.h"
#include "calc/chamber_pieces.h"

// The pieces of a bent chamber: every bent section's pieces are replaced by
// its segments, each cut from its own stretch of the section's cone between
// its two cut curves and closed along the seam; a cone segment that sweeps
// more than PieceOptions::maxSweep is split into equal pieces as a straight
// cone is, and every piece takes the seam allowance along one straight edge
// or has the weld gap taken off it, as a straight piece does.

// A segment piece in the flat, mm, in the segment's flat frame (see
// FlatPoint: a cone's apex at the origin, y upwards; a pipe's x round it and
// y along it). Each polyline runs from the piece's first straight edge to
// its second (as cut: the moved edge with a weld gap) and keeps within
// kCurveTolerance of the true cut curve.
struct SegmentOutline {
  int segment = 1;  // its number in the section, 1 = header side
  int segments = 1;
  bool cone = false;
  double jointAngle = 0.0;   // degrees the axis turns at each mitred end
  double startJoint = 0.0;   // 0 at a square end, else jointAngle
  double endJoint = 0.0;
  double axisLength = 0.0;   // mm
  double shortestGenerator = 0.0;  // mm along the sheet, inside the bend
  double longestGenerator = 0.0;   // outside
  double sweepDegrees = 0.0;  // cones: this piece's sweep in the flat
  std::string seam;           // where the seam lies: "inside" and so on
  // The weld gap taken off the piece's second straight edge, mm (0 for
  // none): that edge moved into the piece parallel to itself by the gap,
  // as on a straight piece, the cut curves ending where it meets them.
  double weldGap = 0.0;
  // Along the cut curves in the flat, mm: over the whole piece, and as cut
  // (short of the weld gap; the same without one).
  double startCurveLength = 0.0;
  double endCurveLength = 0.0;
  double startCurveCutLength = 0.0;
  double endCurveCutLength = 0.0;
  std::vector<FlatPoint> startCurve;  // the header-side cut
  std::vector<FlatPoint> endCurve;    // the outlet-side cut
  // Generator lines from the start to the end curve: the inside and the
  // outside of the bend (where they fall within the piece); the rolling
  // lines, every kRollingLineDegrees round the cone from the inside (the
  // inside's and the outside's own lines and the seam's edges left out);
  // and the clocking ticks, short stretches of the generators at 0, 90, 180
  // and 270 degrees round from the inside at both ends, square or mitred,
  // which meet the neighbour's ticks when it is turned right, each with its
  // degrees in tickDegrees.
  using Stretch = std::pair<FlatPoint, FlatPoint>;
  std::vector<Stretch> insideLines;
  std::vector<Stretch> outsideLines;
  std::vector<Stretch> rollingLines;
  std::vector<Stretch> ticks;
  std::vector<int> tickDegrees;
};

// The outline's corners in the flat frame, in path order: the start curve,
// the seam-allowance strip's outer corners along the second straight edge
// when `allowance` (mm) is above 0, then the end curve backwards.
std::vector<FlatPoint> OutlineCorners(const SegmentOutline& s, double allowance);

// The length in mm of a clocking tick along its generator.
inline constexpr double kClockingTick = 6.0;

// CutChamber's pieces with those of the bent sections made from their
// segments, renumbered header to stinger, the areas summed again. Pieces of
// a segment have shape PieceShape::kSegment and an outline.
ChamberPieces CutBentChamber(const ChamberDevelopment& development, const ChamberBends& bends,
                             const PieceOptions& options = {});
