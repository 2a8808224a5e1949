// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "calc/chamber_design.h"

// The range of engine speeds searched for a tuned length, rpm.
inline constexpr double kLowestTunedSpeed = 100.0;
inline constexpr double kHighestTunedSpeed = 100000.0;

// The engine speed a pipe is tuned for, or why there is none.
struct TunedSpeed {
  std::optional<double> rpm;  // the speed found, rpm
  std::string refusal;        // why there is none, when rpm is empty
};

// Finds the engine speed at which the design, with every other input as
// given, has the tuned length `length` (mm): the length that
// TunedLengthToBaffleMiddle gives, piston face to the middle of the baffle
// cone, as measured on an existing pipe.
//
// With a positive power the length falls as the speed rises, so there is at
// most one answer; it is searched between kLowestTunedSpeed and
// kHighestTunedSpeed by bisection over the doubles themselves, down to two
// neighbouring speeds whose lengths lie either side of `length`, and the one
// whose length is nearer is returned: ComputeChamber at that speed gives
// `length` itself or the nearest length any speed gives on one side of it.
//
// Refuses a length that is not a finite number greater than 0, inputs other
// than the speed outside the model's domain, a power that is not greater
// than 0, and a length that no speed in the range gives; that message names
// the lengths at both ends of the range, every figure written alike and
// with the digits it takes to tell the length asked from the ends.
TunedSpeed SolveTunedSpeed(const ChamberDesign& design, double length);
