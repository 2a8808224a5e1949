// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calc/chamber_design.h"
#include "calc/chamber_pieces.h"
#include "calc/bent_chamber.h"
#include "calc/design_sweep.h"
#include "calc/length_unit.h"
#include "draw/dxf_renderer.h"
#include "draw/paper.h"
#include "draw/pattern_set.h"

// The one way a front end has a chamber drawn: tubrix-draw and the desktop
// program both call these, so that the same design and options give the
// same bytes from either, and the same refusals in the same words.

enum class DrawingKind { kSvg, kPdf, kDxf };

// What shapes a drawing of the chamber and its patterns, with tubrix-draw's
// defaults.
struct DrawingOptions {
  double sheetThickness = 0.0;  // mm
  PieceOptions pieces;          // seam allowance, weld gap, largest sweep of a piece
  BendOptions bends;            // none: every section straight
  LengthUnit unit = LengthUnit::kMillimetre;
  Paper paper = DefaultPaper();  // the PDF's
  bool cutOnly = false;          // SVG and DXF: the cut outlines alone
  bool profileOnly = false;      // SVG: the profile diagram alone
  DxfEntities dxfEntities = DxfEntities::kPolylines;  // DXF: how outlines are held
};

// A drawing's bytes, or why there are none.
struct DrawingOutcome {
  enum Status {
    kDrawn,    // bytes hold the file
    kRefused,  // the design or options cannot be drawn (a usage error)
    kFailed,   // the drawing could not be made
  };
  Status status = kFailed;
  std::string bytes;
  // kRefused, kFailed: the message, perhaps several lines (no newline at
  // its end), for the program's name to go before.
  std::string message;
};

// The pieces of a computed design as DrawChamber draws them, or its
// refusal (in `refusal`) when there is no set: the same checks in the same
// words, for the drawings made from the same pieces elsewhere (the nest).
struct PatternsToDraw {
  std::optional<PatternSet> set;
  DrawingOutcome refusal;
};
PatternsToDraw CutPatterns(const ChamberDesign& design, const DrawingOptions& options);

// Draws a computed design: refuses a design whose inputs are outside the
// model's domain, one with a section that has no pattern (naming each), a
// weld gap its pieces cannot take, bends that cannot be made, a sheet too
// large to draw, and a PDF of more than kMaxPatternPages pages; fails a PDF
// when the font file it prints with cannot be read.
DrawingOutcome DrawChamber(const ChamberDesign& design, const DrawingOptions& options,
                           DrawingKind kind);

// The chart of a sweep of one input over `range` (already checked), the
// rest of the design as given; refuses other inputs outside the model's
// domain and a sweep with nothing to chart; fails a PDF when the font file
// it prints with cannot be read. kind: kSvg or kPdf.
DrawingOutcome DrawSweep(const ChamberDesign& design, const SweepRange& range, DrawingKind kind);

// Reads a paper as tubrix-draw's --paper takes it: a named one, or
// WIDTHxHEIGHT in mm ("600x900", "600 x +900"); the message after `name`
// when it is neither.
std::optional<std::string> ReadPaper(std::string_view name, std::string_view text, Paper& paper);
