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
// piece gets a seam allowance along one straight edge, and each carries the
// figures needed to lay it out and to buy the sheet for it.

// How the patterns are cut into pieces.
struct PieceOptions {
  // Width in mm of the strip added along one straight edge of every piece
  // (the overlap or weld tab); 0 or more.
  double seamAllowance = 0.0;
  // The most a cone piece may sweep, in degrees (more than 0, at most 360):
  // a cone sweeping more is cut into the fewest equal pieces that keep
  // within it. Beyond 180 degrees a piece cannot be rolled from one sheet.
  double maxSweep = 180.0;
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
// allowance along its left (anticlockwise) edge; a rectangle upright, the
// allowance along its left edge.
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
  double width = 0.0;   // round the pipe: its mid-surface circumference
  double height = 0.0;  // along the pipe: its length

  // Sectors (zero for rectangles).
  double slantLength = 0.0;   // the straight edges, R - r
  double sweepDegrees = 0.0;  // the section's sweep / parts
  PieceArc outer;             // radius R, the cone's large end
  PieceArc inner;             // radius r, the cone's small end
  // True when R exceeds kTrammelReach: lay the arcs out by chord and rise.
  bool longArcs = false;

  // Segments (null for the others): the outline in the flat and its
  // figures, see calc/segment_pieces.h.
  std::shared_ptr<const SegmentOutline> segment;

  double area = 0.0;           // mm^2, the pattern alone
  double allowanceArea = 0.0;  // mm^2, the seam allowance's strip
  PieceBox box;                // the pattern alone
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

// Cuts the patterns of a development into pieces, header to stinger.
// Sections without a pattern give no piece. Options outside their ranges
// (a seam allowance that is negative or not finite, a maximum sweep not
// within kMinMaxSweep..kMaxMaxSweep) are the caller's to refuse; here they
// are clamped into range so that nothing is ever cut into unbounded pieces.
ChamberPieces CutChamber(const ChamberDevelopment& development, const PieceOptions& options = {});

// The fewest equal pieces, each sweeping at most maxSweep degrees, that a
// cone sweeping sweepDegrees is cut into; 1 for anything not above maxSweep.
int PieceCount(double sweepDegrees, double maxSweep);
