// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/chamber_development.h"
#include "calc/length_unit.h"
#include "report/json_writer.h"

// Writes the sections of a development as a JSON array, header to stinger.
// Each element has "name", "id", "kind" ("pipe" or "cone"), the end
// diameters "startDiameter" and "endDiameter" (inner, in flow order),
// "length" (axial), and the pattern: "circumference" for a pipe;
// "slantLength", "outerRadius", "innerRadius", "sweepDegrees" and
// "includedAngle" for a cone. A nearly parallel cone developed as a pipe
// has "straightened": true and a "note". Lengths in the unit, angles in
// degrees. A section without a pattern has its pattern figures null and a
// "reason".
void WriteSectionsJson(JsonWriter& json, const ChamberDevelopment& development,
                       LengthUnit unit = LengthUnit::kMillimetre);
