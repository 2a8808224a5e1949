// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "draw/drawing.h"
#include "draw/dxf_writer.h"

// The drawing as an AutoCAD R2000 ASCII DXF document, written through our
// own writer (draw/dxf_writer.h) in every build, in millimetres ($INSUNITS 4, one unit =
// 1 mm) at true size, its box's bottom-left corner at (0, 0) with y upwards. Each Ink goes on its
// layer: kCut on CUT, kMark and kGuide on MARK, kText on TEXT, kOutline on
// PROFILE, kDimension on DIMENSION; only the layers in use (and layer 0)
// are listed. kGuide's shapes are drawn in the DASHED linetype the file
// defines (6 mm dashes, 3 mm gaps), the rest continuous. Every Line becomes
// a LINE, every Arc a true ARC (a full circle a CIRCLE), every Path one
// LWPOLYLINE (closed when the Path is) whose arcs are bulges, as CAM
// programs want each contour, or with kLinesAndArcs each segment of a Path
// its own LINE or ARC; every Text a TEXT in the style "DejaVu Sans" (DejaVu
// Sans, the face the texts were measured in) whose height is the capitals'
// height of the drawn em size. Fills and halos are left out. Nothing when a
// figure is not finite.
enum class DxfEntities {
  kPolylines,     // each Path one LWPOLYLINE with bulges
  kLinesAndArcs,  // each segment of a Path its own LINE or ARC
};
std::optional<std::string> RenderDxf(const Drawing& drawing,
                                     DxfEntities entities = DxfEntities::kPolylines);
// The same through the given writer.
std::optional<std::string> RenderDxf(const Drawing& drawing, DxfEntities entities,
                                     DxfWriter& out);
