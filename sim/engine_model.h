// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <span>
#include <string>

#include "calc/chamber_design.h"

// Everything the simulation needs beyond the eight figures of a design, in
// the units a builder uses. A field left NaN takes its default, worked out
// by ResolveEngine from the design where it can be; the table of
// EngineParameters() names, bounds and documents every field, for the
// options of the front ends.
//
// The defaults and where they come from:
//  - bore = stroke (a square engine, as most racing two-strokes are; Blair,
//    Design and Simulation of Two-Stroke Engines, chapter 1), from the
//    displacement; connecting rod 2 strokes (Blair: 1.8 to 2.1);
//    geometric compression ratio 12.
//  - the exhaust port: the design's width, its open height the piston's
//    travel below the port's top edge, at most the design's port height;
//    its timing from the design's exhaust duration; discharge coefficient
//    0.7 (Blair's measured port coefficients lie between 0.6 and 0.85).
//  - the transfer ports: open for the exhaust duration less 50 degrees (a
//    blowdown of 25 degrees, Blair's figure for racing engines), a total
//    width of 1.2 bores, discharge coefficient 0.7; the crankcase delivers
//    at 1.2 times the ambient pressure and 320 K.
//  - the cylinder at exhaust opening: the ambient pressure plus half the
//    mean effective pressure the design's power and speed give (about 6
//    bar for a racing 125 at 10 bar, the release pressures of Blair's
//    examples), burnt gas whose temperature, expanded isentropically to the
//    ambient pressure, is the exhaust temperature the sizing model uses.
//  - the pipe's gas starts still at the ambient pressure and the sizing
//    model's exhaust temperature; its wall is at that temperature too, so
//    that the gas keeps on average the temperature, and the waves the
//    speed, that the pipe was sized for; a Fanning friction factor of 0.004
//    (Blair, chapter 2, for exhaust pipes).
//  - the gas: gamma 1.4 and R 287 J/(kg K), as the sizing model's wave
//    speed; the atmosphere at 1.01325 bar and 293.15 K.
//  - the scheme: cells of 20 mm, CFL number 0.8, at most 40 cycles, a cycle
//    converged when its port pressure differs from the last one's by less
//    than 0.5 % of the ambient pressure at every degree.

namespace tubrix::sim {

struct EngineModel {
  double bore = NAN;              // mm
  double stroke = NAN;            // mm
  double rodLength = NAN;         // mm, centre to centre
  double compressionRatio = NAN;  // geometric
  double exhaustCd = NAN;         // discharge coefficient
  double transferDuration = NAN;  // degrees of crankshaft rotation
  double transferWidth = NAN;     // mm, all transfer ports together
  double transferCd = NAN;
  double deliveryPressure = NAN;     // bar, the crankcase's
  double deliveryTemperature = NAN;  // K
  double releasePressure = NAN;      // bar, the cylinder's at exhaust opening
  double releaseTemperature = NAN;   // K
  double exhaustTemperature = NAN;   // K, the pipe's gas at the start
  double wallTemperature = NAN;      // K
  double frictionFactor = NAN;       // Fanning
  double ambientPressure = NAN;      // bar
  double ambientTemperature = NAN;   // K
  double gamma = NAN;
  double gasConstant = NAN;  // J/(kg K)
  double cellLength = NAN;   // mm
  double cfl = NAN;
  double maxCycles = NAN;
  double tolerance = NAN;  // % of the ambient pressure
};

struct EngineParameter {
  const char* name;  // as options take it: "release-pressure"
  const char* unit;  // "bar", "" for none
  double EngineModel::*field;
  double low;  // the value must be above low (or at least low if lowIncluded)
  bool lowIncluded;
  double high;       // and at most high
  const char* help;  // one line, with where the default comes from
};

std::span<const EngineParameter> EngineParameters();
// The row of that name, or nullptr.
const EngineParameter* FindEngineParameter(const std::string& name);

// The model with every NaN field set to its default for the computed
// design (ComputeChamber has run on it).
EngineModel ResolveEngine(const ChamberDesign& design, const EngineModel& given);

// A one-line refusal naming the first field out of its range ("cfl 1.5 is
// out of range: above 1"), or an empty text; and the checks between
// fields (the transfer ports open before the exhaust closes, ...).
std::string CheckEngine(const EngineModel& model);
// The same for one value of a row.
std::string CheckEngineValue(const EngineParameter& row, double value);

}  // namespace tubrix::sim
