// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "calc/bent_chamber.h"
#include "calc/length_unit.h"

// The bends for reading in a terminal, after TableText: for each bent
// section its bend, then one line per segment (axis length, the joints at
// its ends, the shortest and longest generator, the flat end points of both
// cut curves), the steps and the centreline's offsets at its joints and
// where its centreline ends; last,
// where the chamber's centreline ends and which way it heads. Lengths in
// `unit`, angles in degrees; then the bends' findings, each with its id.
// Empty without bends.
std::string BendTableText(const ChamberBends& bends, LengthUnit unit,
                          const std::vector<DesignFinding>& findings = {});
