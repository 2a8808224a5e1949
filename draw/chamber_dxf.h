// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "calc/chamber_design.h"
#include "calc/chamber_development.h"
#include "draw/dxf_renderer.h"
#include "draw/pattern_set.h"

// Every section's flat pattern as DXF for a laser or plasma cutter
// (RenderDxf of ChamberPatterns): at true size in mm, side by side with
// kPatternGap mm between them, each piece's outline one closed LWPOLYLINE
// (a cone's two arcs as bulges on its apex), or with kLinesAndArcs a cone's
// two ARCs and its LINEs, a pipe's four LINEs, on layer CUT; marks on MARK;
// names and figures as TEXT on TEXT. cutOnly leaves only the CUT layer.
// Same expectations as RenderChamberSvg; nothing when a figure is not
// finite.
std::optional<std::string> RenderChamberDxf(const ChamberDesign& design,
                                            const PatternSet& set, bool cutOnly,
                                            DxfEntities entities = DxfEntities::kPolylines);

// The drawing RenderChamberDxf writes.
Drawing ChamberDxfSheet(const ChamberDesign& design, const PatternSet& set, bool cutOnly);
