// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "draw/drawing.h"
#include "draw/pattern_set.h"

// The gap in mm between neighbouring patterns on a sheet, side by side and
// between rows: room for a cutter's kerf and lead-ins.
inline constexpr double kPatternGap = 15.0;

// The em height in mm of the names and figures on a pattern sheet.
inline constexpr double kPatternText = 4.0;

// Every piece's flat pattern (see PatternView) at 1:1, in chamber order,
// side by side in rows kPatternGap mm apart: a row takes patterns while it
// stays within rowWidth mm, or the widest pattern's width where that is
// more. No two views' boxes overlap. The drawing's box is what the rows
// take, top-left corner at (0, 0). Sections without a pattern have no
// pieces and so are left out.
Drawing PatternSheet(const PatternSet& set, double rowWidth);
