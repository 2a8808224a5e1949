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
#include "draw/chamber_drawing.h"

// The one way a native front end has a chamber drawn: tubrix-draw and the
// desktop program both call these, so that the same design and options give
// the same bytes from either, and the same refusals in the same words; the
// PDF through our own writer (WritePdfDrawing), as the web page writes it.

// Draws a computed design: refuses a design whose inputs are outside the
// model's domain, one with a section that has no pattern (naming each), a
// weld gap its pieces cannot take, bends that cannot be made, a sheet too
// large to draw, and a PDF of more than kMaxPatternPages pages.
DrawingOutcome DrawChamber(const ChamberDesign& design, const DrawingOptions& options,
                           DrawingKind kind);

// The chart of a sweep of one input over `range` (already checked), the
// rest of the design as given; refuses other inputs outside the model's
// domain and a sweep with nothing to chart. kind: kSvg or kPdf.
DrawingOutcome DrawSweep(const ChamberDesign& design, const SweepRange& range, DrawingKind kind);
