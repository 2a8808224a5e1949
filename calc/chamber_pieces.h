// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calc/chamber_development.h"

// The pieces a builder cuts from sheet, made from the sections' patterns: a
// cone that sweeps too far for one sheet is cut into equal pieces, every
// piece gets a seam allowance (a lap strip) or a weld gap (a butt seam)
// along one straight edge, and each carries the figures needed to lay it
// out and to buy the sheet for it.

// How the patterns are cut into pieces.
struct PieceOptions {
  // Width in mm of the strip added along one straight edge of every piece
  // (the overlap or weld tab); 0 or more. On a cone the strip's ends follow
  // the circles of the arcs they continue.
  double seamAllowance = 0.0;
  // The most a cone piece may sweep, in degrees (more than 0, at most 360):
  // a cone sweeping more is cut into the fewest equal pieces that keep
  // within it. 180 keeps each piece within what one sheet rolls easily.
  double maxSweep = 180.0;
  // The gap in mm left open for a butt weld at each seam, 0 or more: the
  // same straight edge that would carry the allowance is moved into the
  // piece, parallel to itself, by this much, so that the rolled seam stands
  // open by exactly the gap along its whole length (each arc is
  // rho * asin(gap / rho), about the gap, shorter). A butt seam has no lap:
  // with a seam allowance the gap is left out (the options' rules refuse
  // the two together).
  double weldGap = 0.0;
};

inline constexpr double kMinMaxSweep = 1.0;    // degrees, the least --max-sweep
inline constexpr double kMaxMaxSweep = 360.0;  // degrees, the most --max-sweep

// Radius in mm beyond which an arc is too long to swing on the bench with a
// trammel or string: such arcs are also given as chord and rise.
inline constexpr double kTrammelReach = 1000.0;

enum class PieceShape {
  kRectangle,  // a pipe: round the pipe (width) by along it (height)
  kSector,     // a cone: an annular sector about the cone's apex
  kSegment,    // a segment of a bent section: two cut curves and the seam
};

struct SegmentOutline;

// One arc of a sector piece: its radius and, over the piece's own sweep,
// the straight line between its ends (chord) and the arc's greatest
// distance from that line (rise, the sagitta). mm.
struct PieceArc {
  double radius = 0.0;
  double chord = 0.0;  // 2 * radius * sin(sweep / 2)
  double rise = 0.0;   // radius * (1 - cos(sweep / 2))
  // The arc as cut, from the right edge to where the left edge (moved out
  // round the allowance's strip or in by the weld gap) meets its circle:
  // degrees and mm along the arc.
  double cutDegrees = 0.0;
  double cutLength = 0.0;
};

// One end of a piece in the chamber: the inner diameter there, its label
// ("D2") and the part it joins ("header", "diffuser cone 2").
struct PieceEnd {
  std::string_view label;
  double diameter = 0.0;  // mm, the chamber's inner diameter
  std::string neighbour;
};

// Width and height in mm of the box round a piece laid out as it is drawn: a
// sector symmetric about the line straight up from its apex, with the seam
// allowance along its left (anticlockwise) edge or the weld gap taken off
// it; a rectangle upright, the allowance along or the gap off its left edge.
struct PieceBox {
  double width = 0.0;
  double height = 0.0;
};

struct ChamberPiece {
  std::size_t section = 0;  // index into ChamberDevelopment::sections
  std::string name;         // "Diffuser cone 2, piece 1 of 2", or the section's name
  std::string id;           // "diffuser-cone-2-piece-1", or the section's id
  int number = 0;           // 1 to ChamberPieces::pieces.size(), header to stinger
  int part = 1;             // 1 to parts: this piece of its section
  int parts = 1;            // the pieces its section is cut into

  PieceShape shape = PieceShape::kRectangle;
  PieceEnd start;  // the end nearer the header
  PieceEnd end;    // the end nearer the outlet

  // Rectangles (zero for sectors).
  double width = 0.0;     // round the pipe: its mid-surface circumference
  double height = 0.0;    // along the pipe: its length
  double cutWidth = 0.0;  // the width as cut: less the weld gap

  // Sectors (zero for rectangles).
  double slantLength = 0.0;   // the straight edges, R - r
  double sweepDegrees = 0.0;  // the section's sweep / parts
  PieceArc outer;             // radius R, the cone's large end
  PieceArc inner;             // radius r, the cone's small end
  // True when the allowance is as wide as r or wider, so that the inner
  // arc's circle never reaches the strip's far side: the strip's inner end
  // is then square to the edge and the inner arc cut over the sweep alone.
  bool squareInnerEnd = false;
  // True when R exceeds kTrammelReach: lay the arcs out by chord and rise.
  bool longArcs = false;

  // Segments (null for the others): the outline in the flat and its
  // figures, see calc/segment_pieces.h.
  std::shared_ptr<const SegmentOutline> segment;

  double area = 0.0;           // mm^2, the pattern as cut (less the weld gap)
  double allowanceArea = 0.0;  // mm^2, the seam allowance's strip
  double gapArea = 0.0;        // mm^2, what the weld gap takes off the pattern
  PieceBox box;                // the pattern as cut, without the allowance
  PieceBox boxWithAllowance;   // pattern and strip

  // The end whose edge is the sector's inner arc (the cone's small end) and
  // the one on its outer arc; for rectangles the start and the end.
  const PieceEnd& SmallEnd() const;
  const PieceEnd& LargeEnd() const;
};

struct ChamberPieces {
  PieceOptions options;
  double sheetThickness = 0.0;  // mm, as the patterns were developed
  std::vector<ChamberPiece> pieces;
  double area = 0.0;                // mm^2, every piece's pattern
  double areaWithAllowances = 0.0;  // mm^2, with every seam allowance
};

// The most --weld-gap takes, mm: far beyond a butt seam's 0 to 1 mm, and
// well within any piece a chamber has.
inline constexpr double kMaxWeldGap = 10.0;

// The most --sheet-thickness takes, mm: chambers are rolled from 0.5 to
// 2 mm sheet, and no slip roll forms 10 mm plate into a pipe of a few
// inches.
inline constexpr double kMaxSheetThickness = 10.0;

// The most --seam-allowance takes, mm: a lap or weld tab is 5 to 10 mm
// wide; 50 mm is as wide as a chamber's smaller pieces.
inline constexpr double kMaxSeamAllowance = 50.0;

// What is wrong with options that are each in range but cannot make the
// pieces: a weld gap that leaves nothing of a piece's edge (as wide as the pipe, or reaching the
// other edge before the inner arc). Empty when the pieces can be cut.
std::string PieceOptionsProblem(const ChamberDevelopment& development, const PieceOptions& options);

// The area in mm^2 of the strip `width` mm wide along one straight edge of
// an annular sector of radii r < R, beyond the edge (allowance) or inside
// it (weld gap), its ends on the two circles: A(R) - A(r) with
// A(rho) = (w / 2) sqrt(rho^2 - w^2) + (rho^2 / 2) asin(w / rho); where
// w >= r, the inner end square at r: A(R) - r w.
double EdgeStripArea(double R, double r, double width);

// Cuts the patterns of a development into pieces, header to stinger.
// Sections without a pattern give no piece. Options outside their ranges
// (a seam allowance or weld gap that is negative or not finite, a maximum
// sweep not within kMinMaxSweep..kMaxMaxSweep), a weld gap with a seam
// allowance and what PieceOptionsProblem names are the caller's to refuse; here they are
// clamped into range (a gap beside an allowance dropped, one too wide for a
// piece left off that piece) so that nothing is ever cut into unbounded or
// inside-out pieces.
ChamberPieces CutChamber(const ChamberDevelopment& development, const PieceOptions& options = {});

// Where the builder's marks go across a piece, as the fraction of its width
// from its left edge (0) to its right (1): on a cone's pattern the flat
// angle goes from the left edge clockwise, on a pipe's x from the left
// edge, both on the true pattern, before any weld gap is taken off.
//
// Round the rolled cone or pipe, seen on the drawing, clock angles grow
// from left to right: 0 degrees faces the whole section's seam (the middle
// of a one-piece pattern), whose edges are at 180, and piece k of n spans
// 180 + (k - 1) 360 / n to 180 + k 360 / n.
struct ClockMark {
  double fraction = 0.0;
  int degrees = 0;  // 0, 90, 180 or 270
};

// The clocking marks, 0, 90, 180 and 270 degrees round the section, that
// fall on the piece, its edges included (a one-piece pattern has 180 on
// both), left to right.
std::vector<ClockMark> ClockMarks(const ChamberPiece& piece);

// The rolling lines: every 15 degrees round the section (a sweep / 24 step
// on a cone's pattern, width / 24 on a pipe's), strictly between the
// piece's edges; where that gives fewer than kMinRollingLines, that many
// spaced evenly across it instead. Left to right.
std::vector<double> RollingLines(const ChamberPiece& piece);

inline constexpr int kMinRollingLines = 4;
inline constexpr int kRollingLineDegrees = 15;  // round the section

// The fewest equal pieces, each sweeping at most maxSweep degrees, that a
// cone sweeping sweepDegrees is cut into; 1 for anything not above maxSweep.
int PieceCount(double sweepDegrees, double maxSweep);
