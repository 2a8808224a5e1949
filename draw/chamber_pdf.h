// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "calc/chamber_design.h"
#include "draw/chamber_drawing.h"
#include "draw/chamber_pages.h"
#include "draw/paper.h"
#include "draw/pattern_set.h"

// The design as a printable PDF on the given paper, through cairo: the
// pages of LayOutChamberPages, and viewer preferences that ask a viewer not
// to scale it when printing (/PrintScaling /None). Refused when the
// patterns would take more than kMaxPatternPages pages; failed when cairo
// fails.
DrawingOutcome RenderChamberPdf(const ChamberDesign& design, const PatternSet& set,
                                const Paper& paper);
