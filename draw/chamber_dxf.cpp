// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/chamber_dxf.h"

#include <algorithm>

#include "draw/chamber_svg.h"
#include "draw/dxf_renderer.h"
#include "draw/pattern_sheet.h"
#include "draw/sketch.h"
#include "draw/title_block.h"

Drawing ChamberDxfSheet(const ChamberDesign& design, const PatternSet& set, bool cutOnly) {
  const Drawing patterns = ChamberPatterns(design, set);
  if (cutOnly) return OnlyInk(patterns, Ink::kCut);
  // The title block above the patterns, as on the SVG sheet.
  std::vector<std::string> title = TitleLines(design, set);
  if (set.unit != LengthUnit::kMillimetre) {
    // The geometry stays in millimetres ($INSUNITS 4) whatever unit the
    // figures are written in: say so where the reader looks first.
    title.insert(title.begin() + 1,
                 "Drawing units: millimetres, 1 unit = 1 mm at true size; the figures written "
                 "on it are in inches.");
  }
  const double line = kPatternText * 1.6;
  // Under it, the box of the findings of a design outside the model's range.
  const Drawing warnings = FindingsBox(DrawingFindings(design, set), kPatternText * 1.25);
  const double warningsTop = line * static_cast<double>(title.size()) + kPatternGap * 0.5;
  double top = line * static_cast<double>(title.size()) + kPatternGap;
  if (warnings.height > 0.0) top = warningsTop + warnings.height + kPatternGap;
  Drawing sheet;
  Sketch sketch(sheet);
  double width = std::max(patterns.width, warnings.width);
  for (std::size_t i = 0; i < title.size(); ++i) {
    const double size = i == 0 ? kPatternText * 1.5 : kPatternText;
    sketch.Text({0.0, line * static_cast<double>(i + 1)}, title[i], size);
    width = std::max(width, Sketch::TextWidth(title[i], size));
  }
  sheet.Append(warnings, {0.0, warningsTop});
  sheet.Append(patterns, {0.0, top});
  sheet.width = width;
  sheet.height = top + patterns.height;
  return sheet;
}

std::optional<std::string> RenderChamberDxf(const ChamberDesign& design, const PatternSet& set,
                                            bool cutOnly, DxfEntities entities) {
  return RenderDxf(ChamberDxfSheet(design, set, cutOnly), entities);
}
