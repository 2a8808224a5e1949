// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "calc/chamber_design.h"
#include "calc/chamber_development.h"
#include "draw/drawing.h"
#include "draw/pattern_set.h"

// The longest side, in mm, of a sheet that Tubrix draws: 1 km, beyond any
// chamber that can be built, and well inside the coordinates PDF viewers
// hold (about 8 km at 1 mm a unit; beyond them some leave the sheet empty).
inline constexpr double kMaxSheetSide = 1.0e6;

// The size in mm of RenderChamberSvg's sheet for this design: the profile
// at 1:1 above every pattern. Not finite for a design that is not.
struct SheetSize {
  double width = 0.0;
  double height = 0.0;
};
SheetSize ChamberSheetSize(const ChamberDesign& design, const PatternSet& set);

// The whole design on one sheet in true millimetres: a title, the side
// profile at 1:1 with every diameter and length labelled, for a bent
// chamber its side and top views at 1:1 (ChamberViews), and beneath them
// the flat pattern of every piece at 1:1, side by side without overlaps.
// The title block says the unit of the figures and the material the
// pieces take. Pattern outlines are the only strokes in the cut colour,
// one path per piece. Expects a computed design whose sections all have a pattern
// (sections without one are left out) and whose sheet fits kMaxSheetSide.
Drawing ChamberSheet(const ChamberDesign& design, const PatternSet& set);
// The sheet as an SVG document (WriteSvg: true millimetres, texts as text,
// a layer per piece and ink), its title the drawing's, its description the
// title block's other lines.
std::optional<std::string> RenderChamberSvg(const ChamberDesign& design,
                                            const PatternSet& set);

// The flat patterns alone as the sheet above lays them out (PatternSheet
// in rows as wide as the chamber at 1:1, at least 400 mm): what a DXF for
// a cutter and the cut-only SVG hold. Same expectations as above.
Drawing ChamberPatterns(const ChamberDesign& design, const PatternSet& set);

// Only the patterns' cut outlines, for laser or plasma software: no text,
// marks or profile, with a 15 mm margin. Same expectations as ChamberSheet.
Drawing CutSheet(const ChamberDesign& design, const PatternSet& set);
// The cut sheet as an SVG document on a transparent sheet: each piece's
// group holds its cut group alone.
std::optional<std::string> RenderCutSvg(const ChamberDesign& design,
                                        const PatternSet& set);
