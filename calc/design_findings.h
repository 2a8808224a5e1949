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
  // ("header", "diffuser cone 3", "belly", "baffle cone", "stinger").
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

// The findings for a computed design, in the order of the sections from
// the port to the stinger; empty when it lies within the model's range:
// - every section length L01..L67 positive and finite
//   ("<section>-length-not-positive", "<section>-length-not-finite");
// - every diffuser cone widening, D1 < D2 < D3 < D4
//   ("diffuser-cone-N-not-widening");
// - D4/D1 within kMinBellyRatio..kMaxBellyRatio ("belly-ratio-outside-range");
// - the baffle cone narrowing, D6 < D5 ("baffle-cone-not-narrowing").
// A NaN figure fails every check it takes part in.
std::vector<DesignFinding> FindDesignProblems(const ChamberDesign& design);

// The ids joined by ';' ("" for none), as CSV columns carry them.
std::string FindingIds(const std::vector<DesignFinding>& findings);
