// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "calc/chamber_design.h"
#include "draw/pattern_set.h"

// The lines that head every drawing of a design: what it is, the engine
// figures it was computed from, how to read the dimensions (in the set's
// unit) and the material the pieces take.
std::vector<std::string> TitleLines(const ChamberDesign& design, const PatternSet& set);
