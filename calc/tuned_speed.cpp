// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/tuned_speed.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "calc/char_conv.h"
#include "calc/compute_chamber.h"
#include "calc/design_inputs.h"
#include "calc/portable_math.h"

namespace {

// The tuned length to the middle of the baffle cone at this speed, mm. At
// a speed so low that the temperature overflows, the length is infinite
// less half of infinite, NaN: it counts as longer than any length asked.
double LengthAt(ChamberDesign design, double rpm) {
  design.rpm = rpm;
  ComputeChamber(design);
  const double length = design.TunedLengthToBaffleMiddle();
  return std::isnan(length) ? HUGE_VAL : length;
}

// Positive doubles are ordered as their bit patterns are, so halving the
// distance between two patterns bisects the doubles between two speeds: 64
// steps at most reach neighbours, whatever the magnitudes.
std::uint64_t Bits(double value) { return tubrix::BitCast<std::uint64_t>(value); }
double Speed(std::uint64_t bits) { return tubrix::BitCast<double>(bits); }

// The figure as "%.*g mm" writes it.
std::string Millimetres(double value, int digits) {
  char text[64];
  const auto end =
      tubrix::ToChars(std::begin(text), std::end(text), value, std::chars_format::general, digits)
          .ptr;
  return std::string(text, end) + " mm";
}

// The figures of a refusal: the length asked, the longest and the shortest
// length, all written alike with enough significant digits for two decimals
// below 1e9 mm, and the length asked and the end it lies beyond with more,
// as many as it takes to tell them apart.
std::array<std::string, 3> RefusalFigures(double asked, double longest, double shortest) {
  int digits = 3;
  for (const double value : {asked, longest, shortest}) {
    if (std::fabs(value) < 1e9) {
      digits =
          std::max(digits, static_cast<int>(std::floor(tubrix::Log10(std::max(value, 1.0)))) + 3);
    }
  }
  const double end = asked > longest ? longest : shortest;
  int apart = digits;
  while (apart < 17 && Millimetres(asked, apart) == Millimetres(end, apart)) ++apart;
  return {Millimetres(asked, apart), Millimetres(longest, end == longest ? apart : digits),
          Millimetres(shortest, end == shortest ? apart : digits)};
}

}  // namespace

TunedSpeed SolveTunedSpeed(const ChamberDesign& design, double length) {
  if (!std::isfinite(length) || !(length > 0.0)) {
    return {std::nullopt, "The tuned length must be a number greater than 0."};
  }
  ChamberDesign probe = design;
  probe.rpm = kLowestTunedSpeed;
  if (std::optional<std::string> refused = ValidateDesignInputs(probe)) {
    return {std::nullopt, *refused};
  }
  if (!(design.power > 0.0)) {
    return {std::nullopt,
            "Desired power must be a number greater than 0 to find the speed for a tuned "
            "length."};
  }
  const double longest = LengthAt(design, kLowestTunedSpeed);
  const double shortest = LengthAt(design, kHighestTunedSpeed);
  if (length > longest || length < shortest) {
    const std::array<std::string, 3> figures = RefusalFigures(length, longest, shortest);
    return {std::nullopt, "No engine speed from 100 to 100000 rpm gives a tuned length of " +
                              figures[0] + ": at these inputs it runs from " + figures[1] +
                              " at 100 rpm to " + figures[2] + " at 100000 rpm."};
  }
  // The length at low stays at or above `length`, the one at high at or
  // below it.
  std::uint64_t low = Bits(kLowestTunedSpeed);
  std::uint64_t high = Bits(kHighestTunedSpeed);
  double lowLength = longest;
  double highLength = shortest;
  while (high - low > 1 && lowLength != length && highLength != length) {
    const std::uint64_t middle = low + (high - low) / 2;
    const double middleLength = LengthAt(design, Speed(middle));
    if (middleLength >= length) {
      low = middle;
      lowLength = middleLength;
    } else {
      high = middle;
      highLength = middleLength;
    }
  }
  const bool lowNearer = lowLength - length <= length - highLength;
  return {Speed(lowNearer ? low : high), {}};
}
