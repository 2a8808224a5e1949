// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/pattern_sheet.h"

#include <algorithm>
#include <vector>

#include "draw/pattern_view.h"

Drawing PatternSheet(const PatternSet& set, double rowWidth) {
  std::vector<PatternView> views;
  double width = rowWidth;
  for (const ChamberPiece& piece : set.pieces.pieces) {
    views.emplace_back(set, piece, kPatternText);
    width = std::max(width, views.back().Width());
  }
  Drawing sheet;
  double x = 0.0, y = 0.0, rowHeight = 0.0;
  for (std::size_t i = 0; i < views.size(); ++i) {
    const PatternView& view = views[i];
    const ChamberPiece& piece = set.pieces.pieces[i];
    if (x > 0.0 && x + view.Width() > width) {
      x = 0.0;
      y += rowHeight + kPatternGap;
      rowHeight = 0.0;
    }
    sheet.AppendPiece(view.Geometry(), {x, y}, piece.number, piece.name);
    sheet.width = std::max(sheet.width, x + view.Width());
    x += view.Width() + kPatternGap;
    rowHeight = std::max(rowHeight, view.Height());
  }
  sheet.height = y + rowHeight;
  return sheet;
}
