// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "calc/chamber_design.h"
#include "sim/duct_grid.h"

// The computed design's pipe as the simulation's sections (m), from the
// exhaust port to the stinger's outlet: the exhaust passage in the
// cylinder (exhaustInCylinder long, a cone from the diameter of a circle of
// the port's area, sqrt(4 W H / pi), to D0), the header D0-D1 over L01, the
// three diffuser cones to D2, D3 and D4, the belly D4-D5, the baffle cone
// D5-D6 and the stinger D6-D7, each as long as the design says; bends are
// left out (their true axis length is the section's length).

namespace tubrix::sim {

std::vector<DuctSection> ChamberSections(const ChamberDesign& design);
// The names of those sections, in order ("exhaust passage", "header", ...).
const char* ChamberSectionName(std::size_t index);
// A one-line refusal naming the first section whose length or diameter is
// not a finite number > 0 ("header: length -12.5 mm is not > 0"), or an
// empty text.
std::string CheckChamberSections(const ChamberDesign& design);

}  // namespace tubrix::sim
