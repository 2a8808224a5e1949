// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "calc/chamber_design.h"
#include "calc/design_inputs.h"

// One design input run over evenly spaced values: from, from + step,
// from + 2 * step, ... up to `to`.
struct SweepRange {
  const DesignInput* input = nullptr;
  double from = 0.0;
  double to = 0.0;
  double step = 0.0;
};

// The most values a sweep may have.
inline constexpr std::size_t kMaxSweepValues = 10000;

// The values of a sweep, value i computed as from + i * step (two roundings,
// never a running sum, so that value i does not carry the errors of the
// values before it). The values go from `from` towards `to` and stop at the
// last one that does not pass `to`; a value within a millionth of a step of
// `to` counts as reaching it and is `to` itself, so that 0:0.3:0.1 ends at
// 0.3 although 0 + 3 * 0.1 is 0.30000000000000004.
//
// A `from` equal to `to` is one value, whatever the step. Refuses (returns
// a message and leaves values empty) a from, to or step that is not finite,
// a step of 0, a step that leads away from `to`, a step too small to change
// a value (from + step == from, or two values alike), and a range of more
// than kMaxSweepValues values; the work is bounded by kMaxSweepValues
// whatever the range.
std::optional<std::string> SweepValues(const SweepRange& range, std::vector<double>& values);

// One design of a sweep: the inputs with the swept one set, and either the
// computed results or why the inputs cannot be computed.
struct SweepPoint {
  ChamberDesign design;               // computed when refusal is empty
  std::optional<std::string> refusal;  // ValidateDesignInputs' message
};

// Computes one design per value: base with the swept input set to the
// value, refused by ValidateDesignInputs or computed with ComputeChamber,
// exactly as a single design with those inputs would be.
std::vector<SweepPoint> ComputeSweep(const ChamberDesign& base, const DesignInput& input,
                                     const std::vector<double>& values);

// Checks the inputs that a sweep does not change: the message for the
// first of them outside the model's domain, or nothing.
std::optional<std::string> ValidateFixedInputs(const ChamberDesign& base, const DesignInput& swept);

// The round step for a span of about `count` steps: 1, 2, 2.5 or 5 times a
// power of ten (a chart's ticks, a sweep's values).
double RoundStep(double span, int count);

// A range of about 20 values around the design's own value of the input
// (from 80 % to 120 % of it, or -10 to 10 about 0), from and to multiples
// of a round step: where a person would start looking.
SweepRange DefaultSweepRange(const ChamberDesign& design, const DesignInput& input);

// Says so when more than half of the values give no design (their inputs
// outside the model's domain, as ValidateDesignInputs refuses them): how
// many of how many, and the first refusal; nothing otherwise.
std::optional<std::string> MostlyOutsideDomain(const ChamberDesign& base, const DesignInput& input,
                                               const std::vector<double>& values);
