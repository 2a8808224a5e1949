// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "calc/chamber_pieces.h"
#include "draw/pattern_set.h"

// The figures a builder needs for a segment of a bent section, after its
// name: axis length, joints, inside and outside generators, the seam's place
// and the ends it joins.
std::vector<std::string> SegmentFigures(const PatternSet& set, const ChamberPiece& piece);

// The note every drawing with bent segments carries on how closely their
// cut curves are drawn.
std::string SegmentCurveNote();
