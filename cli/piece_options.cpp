// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/piece_options.h"

#include <cmath>
#include <string>

#include "calc/chamber_pieces.h"
#include "report/echo_text.h"
#include "report/number_reading.h"

namespace {

// Reads the value of the option `name` as a number that `fits`; a figure
// beyond a double's range is named as such, anything else that does not fit
// as "not <what>".
template <typename Fits>
std::optional<std::string> ReadOptionNumber(std::string_view name, std::string_view text,
                                            std::string_view what, Fits fits,
                                            std::optional<double>& stored) {
  const NumberReading number = ReadNumber(text);
  if (number.status == NumberReading::kOutOfRange) {
    return NumberProblem(name, text, number.status);
  }
  if (number.status != NumberReading::kNumber || !fits(number.value)) {
    return std::string(name) + ": " + EchoText(text) + " is not " + std::string(what);
  }
  stored = number.value;
  return std::nullopt;
}

}  // namespace

void AddSeamAllowanceOption(DesignOptions& options, std::optional<double>& allowance) {
  options.AddValueOption("seam-allowance", 0, [&allowance](std::string_view text) {
    return ReadOptionNumber(
        "--seam-allowance", text, "a number of 0 or more (mm)",
        [](double value) { return std::isfinite(value) && value >= 0.0; }, allowance);
  });
}

void AddWeldGapOption(DesignOptions& options, std::optional<double>& gap) {
  options.AddValueOption("weld-gap", 0, [&gap](std::string_view text) {
    return ReadOptionNumber(
        "--weld-gap", text, "a number from 0 to 10 (mm)",
        [](double value) { return value >= 0.0 && value <= kMaxWeldGap; }, gap);
  });
}

void AddMaxSweepOption(DesignOptions& options, std::optional<double>& maxSweep) {
  options.AddValueOption("max-sweep", 0, [&maxSweep](std::string_view text) {
    return ReadOptionNumber(
        "--max-sweep", text, "a number from 1 to 360 (degrees)",
        [](double value) { return value >= kMinMaxSweep && value <= kMaxMaxSweep; }, maxSweep);
  });
}

void AddUnitsOption(DesignOptions& options, std::optional<LengthUnit>& unit) {
  options.AddValueOption("units", 0, [&unit](std::string_view text) -> std::optional<std::string> {
    unit = FindLengthUnit(text);
    if (!unit) return "--units: " + EchoText(text) + " is not mm or in";
    return std::nullopt;
  });
}
