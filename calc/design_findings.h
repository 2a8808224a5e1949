// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "calc/chamber_design.h"

// The model is empirical: fitted to racing and enduro engines, it still
// gives figures for any inputs, and far from those engines the figures
// describe shapes no one can build (a diffuser that narrows, a belly
// thousands of times the header). A finding says where a computed design
// leaves the range the model was made for; the figures stay the model's.
struct DesignFinding {
  // Stable, for scripts: lower case words joined by '-', such as
  // "diffuser-cone-3-not-widening". Never changes once published.
  std::string id;
  // The section it concerns, as the drawings name it in lower case
  // ("header", "diffuser cone 3", "belly", "baffle cone", "stinger"), or
  // the part of the engine or chamber an input sizes ("exhaust port", the
  // whole "diffuser").
  std::string section;
  // One sentence with the figures, without a final full stop:
  // "diffuser cone 3 narrows: D3 1813.96 mm > D4 415.71 mm".
  std::string text;
};

// The range of the belly-to-header diameter ratio D4/D1 the model was made
// for. Blair's empirical method, which this model follows, sizes the header
// at 1.125 (enduro, mean effective pressure about 8 bar) to 1.05 (grand-prix
// racer, 11 bar and more) times the port's equivalent diameter and the belly
// at 2.25 to 3.25 times it: D4/D1 from 2.0 to 3.1. Jennings' diffuser, whose
// outlet has 6.25 times its inlet's area (a ratio of 2.5), lies within it.
inline constexpr double kMinBellyRatio = 2.0;
inline constexpr double kMaxBellyRatio = 3.1;

// The exhaust duration of real two-stroke engines, in degrees of crank
// rotation: from about 150 (mopeds, scooters and outboards) through 175 to
// 190 (enduro) to about 205 (road racers); Blair and Jennings tabulate none
// outside 150 to 215. A port open for a whole turn or more is not a port.
inline constexpr double kMinExhaustDuration = 150.0;
inline constexpr double kMaxExhaustDuration = 215.0;

// The horn law's exponent: 1 gives a cone whose diameter grows
// exponentially, 2 a trumpet; Blair's and Jennings' diffusers lie between.
inline constexpr double kMinHornCoefficient = 1.0;
inline constexpr double kMaxHornCoefficient = 2.0;

// The diffuser's included angle, taken over its whole length from D1 to D4:
// the textbooks give about 5 to 10 degrees, best near 8; a gentler one
// returns a weak, broad suction wave, a steeper one a strong, narrow one and
// a flow that separates from the wall.
inline constexpr double kMinDiffuserTaper = 5.0;
inline constexpr double kMaxDiffuserTaper = 10.0;

// The stinger's diameter against the header's, D6/D1: about 0.5 to 0.7
// (Blair: 0.55 to 0.65 of the header for most engines). A narrower one
// heats the pipe, a wider one bleeds the plugging pulse.
inline constexpr double kMinStingerRatio = 0.5;
inline constexpr double kMaxStingerRatio = 0.7;

// What a builder can make from sheet: no cone rolls with an included angle
// over about 60 degrees (the blank then laps over itself before it closes
// into a cone that short), and no section of a diameter under 5 mm or a
// length under 1 mm is a piece of sheet metal at all.
inline constexpr double kMaxIncludedAngle = 60.0;
inline constexpr double kSmallestDiameter = 5.0;
inline constexpr double kShortestLength = 1.0;

// The findings for a computed design, in the order of the sections from
// the port to the stinger; empty when it lies within the model's range.
// Designs no one can build:
// - the exhaust port open for less than a whole turn
//   ("exhaust-port-duration-whole-turn");
// - the exhaust passage in the cylinder not negative
//   ("header-exhaust-passage-negative");
// - every section length L01..L67 positive and finite
//   ("<section>-length-not-positive", "<section>-length-not-finite");
// - every diffuser cone widening, D1 < D2 < D3 < D4
//   ("diffuser-cone-N-not-widening");
// - the baffle cone narrowing, D6 < D5 ("baffle-cone-not-narrowing");
// - no cone's included angle over kMaxIncludedAngle ("<section>-too-steep");
// - no section's diameter under kSmallestDiameter or positive length under
//   kShortestLength ("<section>-too-small").
// Designs outside the textbooks' ranges, which the model was made for:
// - the exhaust duration within kMinExhaustDuration..kMaxExhaustDuration
//   ("exhaust-port-duration-outside-range");
// - the diffuser's included taper within kMinDiffuserTaper..kMaxDiffuserTaper
//   and the horn coefficient within its range
//   ("diffuser-taper-outside-range", "diffuser-horn-coefficient-outside-range");
// - D4/D1 within kMinBellyRatio..kMaxBellyRatio ("belly-ratio-outside-range");
// - D6/D1 within kMinStingerRatio..kMaxStingerRatio
//   ("stinger-ratio-outside-range").
// Each range includes its ends. A NaN figure fails every range it takes
// part in; the checks of what a builder can make look at finite figures
// only, the others naming a NaN or infinite one already.
std::vector<DesignFinding> FindDesignProblems(const ChamberDesign& design);

// The ids joined by ';' ("" for none), as CSV columns carry them.
std::string FindingIds(const std::vector<DesignFinding>& findings);
