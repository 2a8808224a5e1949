// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "calc/chamber_design.h"
#include "calc/chamber_development.h"
#include "draw/page_sink.h"
#include "draw/paper.h"
#include "draw/pattern_set.h"

// The pages of the design's printable PDF on the given paper, as geometry
// handed to a page sink: the PDF writer (draw/pdf_document.h) prints the
// pages from it.
//
// The first pages (landscape) hold the title with the material the pieces
// take, the findings of a design outside the model's range, the side
// profile fitted to the room left, for a bent chamber its side and top views
// (ChamberViews) to a standard scale, a table of the sections with their
// pieces and the pages of their patterns and notes on joining pages:
// measured blocks flowing from page to page, none over another. Then each
// piece's pattern at exactly 1:1 on as few portrait pages as hold it: turned
// (a quarter turn, or to the whole degree that gives the smallest box or the
// fewest tiles), its figures beneath it, in the free room of its tiles,
// beside it or on the piece, and moved within its tiles, whichever prints
// the fewest. Its cut lines are kept clear of the tiles' outer frames;
// neighbouring tiles overlap by 10 mm, carry alignment crosses and dashed
// joining lines in the overlap, and each says its piece, row and column; a
// tile with nothing of the piece is left out, and the piece's first page
// maps its tiles with their pages. Every page has a scale bar (100 mm, or
// 4 in when the set's unit is inches) to check that the printer did not
// scale. Expects every section to have a pattern (sections without one are
// left out). Nothing, once laid out; when the patterns would take more than
// kMaxPatternPages pages, nothing is handed over and the refusal says the
// pages each piece takes.
std::optional<std::string> LayOutChamberPages(const ChamberDesign& design, const PatternSet& set,
                                              const Paper& paper, PageSink& sink);

// The most pages of patterns that a PDF is made with: many times what a
// real chamber takes. Valid inputs can make a chamber kilometres long,
// whose billions of pages would take hours and gigabytes to write.
inline constexpr int kMaxPatternPages = 1000;
