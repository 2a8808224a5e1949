// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/chamber_pieces.h"
#include "calc/length_unit.h"
#include "report/json_writer.h"

// Writes the pieces as a JSON array, header to stinger. Each element has
// "number", "name", "id", "section" (its index in the sections, from 0),
// "part" and "parts",
// "shape" ("rectangle", "sector" or "segment"), "start" and "end" (each "label",
// inner "diameter" and the "neighbour" it joins), then "width", "height"
// and "cutWidth" (less the weld gap) for a rectangle, or "slantLength",
// "sweepDegrees", "outerRadius", "outerChord", "outerRise",
// "outerCutDegrees", "outerCutLength" (the arc as cut, round the strip or
// short of the gap), the same five for "inner", and "longArcs" (true when
// R is beyond a trammel's reach) for a sector, or for a segment of a bent
// section "segment" and "segments" (its number in the section and their
// count), "axisLength", "startJoint" and "endJoint" (degrees),
// "shortestGenerator", "longestGenerator", "sweepDegrees" (cones),
// "seamAt", and the cut curves' lengths in the flat over the whole piece,
// "startCurveLength" and "endCurveLength", and as cut, short of the weld
// gap, "startCurveCutLength" and "endCurveCutLength"; then "area" (as cut),
// "allowanceArea", "gapArea" and the boxes "box" and "boxWithAllowance"
// ("width", "height"). Lengths in the unit, areas in its square, angles in
// degrees.
void WritePiecesJson(JsonWriter& json, const ChamberPieces& pieces, LengthUnit unit);

// Writes the material the pieces take as a JSON object: "pieces" (their
// number), "area" and "areaWithAllowances" in the unit's square.
void WriteMaterialJson(JsonWriter& json, const ChamberPieces& pieces, LengthUnit unit);
