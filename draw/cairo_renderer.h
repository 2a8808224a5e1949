// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cairo.h>

#include <string_view>

#include "draw/drawing.h"

// Draws every shape of the drawing onto a cairo context whose user unit is
// 1 mm (y downwards), moved by `offset` mm. Each ink has its look: the cut
// dark red and bold, the profile dark blue, dimensions dark grey and thin,
// guides light grey and dashed, marks and texts black; texts in DejaVu Sans.
// Computes nothing but where glyphs go.
void RenderDrawing(cairo_t* cairo, const Drawing& drawing, Point offset = {});

// Advance width in mm of the text at `size` mm on this context, in the
// face RenderDrawing uses.
double CairoTextWidth(cairo_t* cairo, std::string_view text, double size);
