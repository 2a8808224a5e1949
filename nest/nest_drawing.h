// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "calc/compute_chamber.h"
#include "calc/design_findings.h"
#include "draw/drawing.h"
#include "draw/drawing_request.h"
#include "draw/pattern_set.h"
#include "nest/stock_nest.h"

// The nest as drawings at true size, built once as drawing-model geometry
// that the SVG, PDF and DXF writers only render.

// The margin in mm round each sheet's drawing, and the gap between the
// sheets where several share one drawing (SVG, DXF).
inline constexpr double kNestMargin = 20.0;

// One stock sheet: its title above it ("Sheet 2 of 3: 1250 x 2500 mm,
// pieces 2, 5, 7; fill 61.4 %"), its edge as a rectangle in
// Ink::kDimension with its top-left corner at (kNestMargin, kNestMargin +
// title), and every piece on it as placed: its cut outline, true arcs and
// all, in Ink::kCut, turned and moved as the nest says, and its number in
// large text within it. Every shape of a piece belongs to it. The findings
// of a design outside the model's range, when there are any, stand in their
// framed box (FindingsBox) under the sheet, as wide as it at most.
Drawing NestSheetDrawing(const PatternSet& set, const StockNest& nest, std::size_t sheet,
                         const std::vector<DesignFinding>& findings = {});

// Where the sheet's top-left corner is within NestSheetDrawing's drawing.
Point NestSheetOrigin();

// Every sheet's drawing side by side, kNestMargin apart, tops aligned: what
// the SVG and the DXF hold.
Drawing NestDrawing(const PatternSet& set, const StockNest& nest,
                    const std::vector<DesignFinding>& findings = {});

// What `tubrix-draw --stock` writes: refuses what DrawChamber refuses and
// what NestProblem names (after "--stock: "); then nests the pieces and
// draws the sheets, each with the design's findings: an SVG or DXF of
// NestDrawing, or a PDF with one page per sheet, each the sheet's drawing at
// 1:1.
DrawingOutcome DrawNest(const ChamberDesign& design, const DrawingOptions& options,
                        const NestOptions& nest, DrawingKind kind);
