// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "calc/chamber_design.h"
#include "calc/design_findings.h"
#include "draw/drawing.h"
#include "draw/pattern_set.h"

// The lines that head every drawing of a design: what it is, the engine
// figures it was computed from, how to read the dimensions (in the set's
// unit) and the material the pieces take.
std::vector<std::string> TitleLines(const ChamberDesign& design, const PatternSet& set);

// The first line of the box that warns of a design outside the model's
// range, as the desktop program's message also begins.
inline constexpr char kOutsideRangeHeading[] =
    "These dimensions lie outside the range the model was made for:";

// The box that heads a drawing of a design outside the model's range, to
// go right under the title lines: a heavy double frame in Ink::kWarning
// round "WARNING", the heading, one line per finding and a last line that
// the figures are still the model's, all in Ink::kWarning, text `size` mm
// high. Its top-left corner at (0, 0); width and height as the text needs.
// An empty drawing (0 by 0) for a design without findings. With maxWidth,
// lines that would make the box wider are broken between words.
Drawing FindingsBox(const std::vector<DesignFinding>& findings, double size,
                    double maxWidth = 0.0);

// The words of `text` in lines no wider than `width` mm at `size` (a word
// wider than that on a line of its own).
std::vector<std::string> WrappedText(const std::string& text, double size, double width);
