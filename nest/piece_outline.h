// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "calc/chamber_pieces.h"

// A point of a piece's outline for nesting, mm, in the frame its pattern is
// drawn in (draw/pattern_view.h): x to the right, y downwards as on the
// sheet, measured from the apex of a cone's sector or of a segment's flat
// frame, or from the top-left corner of a pipe's rectangle (strip
// included) - the point PatternView::Apex() gives.
struct OutlinePoint {
  double x = 0.0;
  double y = 0.0;
};

// How far in mm an arc's polygon may stand off the true arc.
inline constexpr double kOutlineTolerance = 0.05;

// The piece's outline as cut (its seam-allowance strip included, a weld gap
// taken off) as a simple polygon, its vertices in order round it (no
// repeated closing vertex). Arcs are replaced by polygons lying outside the
// piece and within `tolerance` mm of the arc: the convex outer arc by the
// polygon circumscribed about it (its ends on the arc), the concave inner
// arc by chords. So the true outline always lies inside the polygon.
// `allowance` is the width of the strip, as PieceOptions gave it to the
// pieces. A segment's cut curves are the polylines it is drawn with.
std::vector<OutlinePoint> PieceOutline(const ChamberPiece& piece, double allowance,
                                       double tolerance = kOutlineTolerance);
