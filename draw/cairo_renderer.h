// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cairo.h>

#include <string_view>

#include "draw/drawing.h"

// Draws every shape of the drawing onto a cairo context whose user unit is
// 1 mm (y downwards), moved by `offset` mm. Each ink has its look: the cut
// dark red and bold, the profile dark blue, dimensions dark grey and thin,
// guides light grey and dashed, marks and texts black; texts in DejaVu Sans from the very font
// file the layout was measured with (DrawingFontFile).
// Computes nothing but where glyphs go.
void RenderDrawing(cairo_t* cairo, const Drawing& drawing, Point offset = {});

// Whether the font file the texts are printed with could be opened: when
// not, every text is left out and the drawing is not what was measured.
bool DrawingFontReadable();
