// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "calc/chamber_pieces.h"
#include "draw/drawing.h"
#include "draw/pattern_set.h"

// One piece's flat pattern at true size (1 drawing mm = 1 mm of sheet),
// ready for the bench: the cut outline (an annular sector for a cone, a
// rectangle for a pipe) with the seam allowance's strip along its left
// edge, the true edge there dashed as the fold or weld line; the shop marks
// (its number and name, the neighbour each edge joins written along it,
// dashed rolling lines every 15 degrees round the cone or pipe, at least
// four, labelled clocking ticks on both arcs at 0, 90, 180 and 270 degrees
// round it, the apex as a centre mark where it falls near the piece); and
// beneath it the figures a builder needs to lay it out by hand, the sheet
// thickness, allowance and weld gap among them. A weld gap takes the left
// edge in, parallel to itself, by the gap.
//
// A segment of a bent section is drawn from its outline (see
// calc/segment_pieces.h): the two cut curves as chains of lines within
// 0.01 mm of the true curves and the straight seam edges, one closed Path in
// Ink::kCut, a cone's apex below it and a pipe's header-side end at the
// top; the seam allowance's strip along its second edge (a cone's left, a
// pipe's right), or the weld gap taken off it; dashed lines on
// the inside and the outside of the bend, dashed rolling lines every 15
// degrees round from the inside, labelled clocking ticks at both ends and
// its name, "Diffuser cone 1, segment 2 of 4".
//
// A cone's outline is one closed Path in Ink::kCut: the line from the
// inner to the outer arc on the right edge, the outer arc (radius R)
// counter-clockwise, the left edge inwards and the inner arc (radius r)
// back, both arcs centred on the apex and spanning 90 -/+ sweep / 2
// degrees, so that the sector stands symmetric about straight up. With an
// allowance the left edge is the strip's far side and both arcs run on
// along their circles to meet it (ChamberPiece's cutDegrees); with a weld
// gap the same, short of the true edge. A pipe's is a closed Path of lines
// round the circumference-by-length rectangle and its strip.
class PatternView {
 public:
  // The figures are centred under the view, or on captionCentre (mm from
  // the view's left edge) when that is given, as far as the view allows.
  // The sides they name (the edge a weld gap is taken off, a pipe's top and
  // bottom) are the ones the outline shows after `quarterTurns` quarter
  // turns counter-clockwise, for a page that prints it turned and its
  // figures upright; the view itself is drawn upright.
  PatternView(const PatternSet& set, const ChamberPiece& piece, double textSize,
              double captionCentre = -1.0, int quarterTurns = 0);

  // The whole view, outline, marks and text, in mm.
  double Width() const { return drawing_.width; }
  double Height() const { return drawing_.height; }
  // The view's geometry, its bounding box's top-left corner at (0, 0).
  const Drawing& Geometry() const { return drawing_; }
  // Where the outline's box (strip included) begins within the view, and
  // for a cone the apex; mm from the view's top-left corner.
  Point OutlineOrigin() const { return outlineOrigin_; }
  Point Apex() const { return {outlineOrigin_.x + apex_.x, outlineOrigin_.y + apex_.y}; }
  // The box round the figures beneath the outline: left, top, right,
  // bottom in mm within the view.
  struct Box {
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
  };
  Box Caption() const { return caption_; }
  // The view in two parts, for a page that places them apart: the outline
  // with its marks and texts, the outline's box's top-left corner at (0, 0)
  // and the box as its size; and the figures beneath it, their box's
  // top-left corner at (0, 0).
  Drawing Outline() const;
  Drawing Figures() const;

 private:
  void MeasureCone(const ChamberPiece& piece);
  void DrawCone(const ChamberPiece& piece, const PatternSet& set);
  void DrawPipe(const ChamberPiece& piece, const PatternSet& set);
  // Segments of bent sections (draw/pattern_segment.cpp).
  void MeasureSegment(const ChamberPiece& piece);
  void DrawSegment(const ChamberPiece& piece, const PatternSet& set);
  Point SegmentPoint(const ChamberPiece& piece, FlatPoint flat) const;
  void DrawLabel(const ChamberPiece& piece, int count, Point centre, double room, double height);
  void DrawFigures(const std::vector<std::string>& lines, double centre);

  double text_;
  double allowance_ = 0.0;
  double outlineWidth_ = 0.0;
  double outlineHeight_ = 0.0;
  bool apexShown_ = false;
  Point apex_;  // cone apex, relative to the outline box
  Point outlineOrigin_;
  Box caption_;
  Drawing drawing_;
  std::size_t figuresFrom_ = 0;  // the first of the figures' shapes
};

// How near in mm below a sector's outline its apex may lie to be drawn as
// a centre mark with it (further away it would only widen the view).
inline constexpr double kApexReach = 40.0;
