// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "draw/drawing.h"

// What an SVG document says about itself besides the drawing.
struct SvgHeading {
  std::string title;        // <title>, for screen readers and searches
  std::string description;  // <desc>; none when empty
  bool whiteBackground = true;  // or transparent, for a cutter
};

// The drawing as an SVG document in true millimetres: width and height in
// mm and a viewBox in mm, so one user unit is 1 mm. Written by hand rather
// than through a graphics library, which would write text as glyph
// outlines: here
// every text is a <text> element in "DejaVu Sans, sans-serif" (size in mm,
// anchored and turned as the model says), so that Inkscape or laser
// software can edit it. Lines are <line>, arcs true SVG arc commands (full
// circles <circle>), paths one <path> each.
//
// Shapes are grouped as an editor shows layers: one <g id="piece-N"> per
// piece (Shape::piece), one for the shapes of no piece (id "sheet"), one
// per named layer of no piece (Shape::layer: its id, Drawing::layerNames'
// label), and
// inside each one <g> per ink ("piece-3-cut", "piece-3-text", ...), every
// group an Inkscape layer. Inks are painted in a fixed order (guides,
// dimensions, outline, marks, chart lines, cut, texts last so that halos
// blank out what lies under them). Each shape carries its ink's style
// itself; the cut is the only ink stroked in rgb(80%,0%,0%) (#cc0000), the
// colour laser software maps to a cut layer.
//
// Numbers are written in the shortest form that reads back as the same
// double, so that the file holds the model's geometry exactly; malformed
// UTF-8 and characters XML cannot hold come out as U+FFFD.
std::string WriteSvg(const Drawing& drawing, const SvgHeading& heading);
