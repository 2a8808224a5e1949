// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/bent_chamber.h"
#include "calc/length_unit.h"
#include "report/json_writer.h"

// Writes the bends of a chamber as a JSON object: "seamAt" (inside,
// outside, top or bottom), "method" ("cut-and-turn" or "exact-axis"),
// "sections" (an array of the bent sections, each with its "section" index,
// "id", "name", "angle", "segmentCount", "roll", "jointAngle", "jointGaps"
// (the largest gap between the two sides' cut edges at each joint: the
// step in the wall, 0 when cut and turned), "jointOffsets" (how far the
// centreline moves along each joint's plane, positive towards the outside
// of the bend, 0 on the exact axis), the centreline's "startPoint", "startDirection",
// "endPoint" and "endDirection", and "segments": each segment's "number",
// "axisLength", "startJoint" and "endJoint" (degrees the axis turns there,
// 0 at a square end), "seamAzimuth" (degrees about the axis from the inside
// of the bend), "shortestGenerator" and "longestGenerator", the flat end
// points of its cut curves "startCurve" and "endCurve" (each "first" and
// "last", "x" and "y" from the cone's apex or the pipe's middle), and its
// "startPoint", "endPoint" and "direction"), then the chamber centreline's
// "endPoint" and "endDirection". Points are {"x", "y", "z"} in the chamber's
// frame (x along the straight chamber towards the outlet, z up); lengths in
// the unit, angles in degrees, directions unit vectors.
void WriteBendsJson(JsonWriter& json, const ChamberBends& bends, LengthUnit unit);
