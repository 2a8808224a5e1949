// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/chamber_dxf.h"

#include "draw/chamber_svg.h"
#include "draw/dxf_renderer.h"

std::optional<std::string> RenderChamberDxf(const ChamberDesign& design,
                                            const PatternSet& set, bool cutOnly) {
  const Drawing patterns = ChamberPatterns(design, set);
  return RenderDxf(cutOnly ? OnlyInk(patterns, Ink::kCut) : patterns);
}
