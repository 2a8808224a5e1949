// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/design_sweep.h"

#include <charconv>
#include <cmath>
#include <utility>
#include <iterator>

#include "calc/char_conv.h"
#include "calc/compute_chamber.h"
#include "calc/portable_math.h"

namespace {

// The shortest text that reads back to the value.
std::string Figure(double value) {
  char text[32];
  const auto result = tubrix::ToChars(std::begin(text), std::end(text), value);
  return std::string(text, result.ptr);
}

}  // namespace

std::optional<std::string> SweepValues(const SweepRange& range, std::vector<double>& values) {
  values.clear();
  const double from = range.from;
  const double to = range.to;
  const double step = range.step;
  if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(step)) {
    return std::string("the first value, the last value and the step must be finite numbers");
  }
  if (step == 0.0) return std::string("the step must not be 0");
  if (from == to) {
    values.push_back(from);
    return std::nullopt;
  }
  if ((to - from > 0.0) != (step > 0.0)) {
    return "a step of " + Figure(step) + " does not lead from " + Figure(from) + " to " +
           Figure(to);
  }
  if (from + step == from) {
    return "a step of " + Figure(step) + " is too small to change " + Figure(from) +
           "; take a larger step";
  }
  const std::string tooMany = "the range has more than " + std::to_string(kMaxSweepValues) +
                              " values; take a larger step";
  // How many steps fit, roughly; infinite when to - from overflows. Every
  // loop below runs at most a few times beyond it, and it is under the cap.
  const double span = (to - from) / step;
  if (!(span < static_cast<double>(kMaxSweepValues))) return tooMany;
  // A value this close to `to` reaches it: the steps were meant to land on
  // it, and only the rounding of from + i * step kept them off.
  const double slack = std::fabs(step) * 1e-6;
  const auto passes = [&](std::size_t i) {
    const double value = from + static_cast<double>(i) * step;
    return step > 0.0 ? value > to + slack : value < to - slack;
  };
  auto last = static_cast<std::size_t>(span);
  while (last < kMaxSweepValues && !passes(last + 1)) ++last;
  while (last > 0 && passes(last)) --last;
  if (last + 1 > kMaxSweepValues) return tooMany;
  values.reserve(last + 1);
  for (std::size_t i = 0; i <= last; ++i) values.push_back(from + static_cast<double>(i) * step);
  if (std::fabs(values.back() - to) <= slack) values.back() = to;
  // Near a power of two the values' spacing can outgrow a small step.
  for (std::size_t i = 1; i < values.size(); ++i) {
    if (values[i] == values[i - 1]) {
      const std::string same = Figure(values[i]);
      values.clear();
      return "a step of " + Figure(step) + " is too small to change every value (" + same +
             " comes twice); take a larger step";
    }
  }
  return std::nullopt;
}

std::vector<SweepPoint> ComputeSweep(const ChamberDesign& base, const DesignInput& input,
                                     const std::vector<double>& values) {
  std::vector<SweepPoint> points;
  points.reserve(values.size());
  for (const double value : values) {
    SweepPoint& point = points.emplace_back(SweepPoint{base, std::nullopt});
    point.design.*input.member = value;
    point.refusal = ValidateDesignInputs(point.design);
    if (!point.refusal) ComputeChamber(point.design);
  }
  return points;
}

std::optional<std::string> ValidateFixedInputs(const ChamberDesign& base,
                                               const DesignInput& swept) {
  ChamberDesign design = base;
  design.*swept.member = 1.0;  // a value every input accepts
  return ValidateDesignInputs(design);
}

double RoundStep(double span, int count) {
  const double raw = span / static_cast<double>(count);
  const double power = tubrix::Pow(10.0, std::floor(tubrix::Log10(raw)));
  const double scaled = raw / power;
  for (const double round : {1.0, 2.0, 2.5, 5.0}) {
    if (scaled <= round * (1.0 + 1e-9)) return round * power;
  }
  return 10.0 * power;
}

SweepRange DefaultSweepRange(const ChamberDesign& design, const DesignInput& input) {
  const double value = design.*input.member;
  double low = value * 0.8, high = value * 1.2;
  if (low > high) std::swap(low, high);
  if (!std::isfinite(value) || value == 0.0) {
    low = -10.0;
    high = 10.0;
  }
  const double step = RoundStep(high - low, 20);
  // Multiples of a step such as 0.05 read as a person writes them: 1.25,
  // not 1.2500000000000002.
  const auto plain = [](double figure) {
    char text[32];
    const auto end =
        tubrix::ToChars(std::begin(text), std::end(text), figure, std::chars_format::general, 12)
            .ptr;
    double read = figure;
    tubrix::FromChars(text, end, read);
    return read;
  };
  return {&input, plain(std::floor(low / step) * step), plain(std::ceil(high / step) * step),
          plain(step)};
}

std::optional<std::string> MostlyOutsideDomain(const ChamberDesign& base, const DesignInput& input,
                                               const std::vector<double>& values) {
  std::size_t refused = 0;
  std::optional<std::string> first;
  for (const double value : values) {
    ChamberDesign design = base;
    design.*input.member = value;
    if (std::optional<std::string> refusal = ValidateDesignInputs(design)) {
      ++refused;
      if (!first) first = std::move(refusal);
    }
  }
  if (refused * 2 <= values.size()) return std::nullopt;
  return std::to_string(refused) + " of the " + std::to_string(values.size()) +
         " values lie outside the model's domain and would give no design (" + *first +
         "); choose a range where the design can be computed";
}
