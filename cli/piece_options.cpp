// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/piece_options.h"

#include <cmath>
#include <string>

#include "calc/chamber_pieces.h"

void AddSeamAllowanceOption(DesignOptions& options, std::optional<double>& allowance) {
  options.AddValueOption("seam-allowance", 0,
                         [&allowance](std::string_view text) -> std::optional<std::string> {
                           const std::optional<double> value = ParseNumber(text);
                           if (!value || !std::isfinite(*value) || *value < 0.0) {
                             return "--seam-allowance: \"" + std::string(text) +
                                    "\" is not a number of 0 or more (mm)";
                           }
                           allowance = *value;
                           return std::nullopt;
                         });
}

void AddMaxSweepOption(DesignOptions& options, std::optional<double>& maxSweep) {
  options.AddValueOption("max-sweep", 0,
                         [&maxSweep](std::string_view text) -> std::optional<std::string> {
                           const std::optional<double> value = ParseNumber(text);
                           if (!value || !(*value >= kMinMaxSweep && *value <= kMaxMaxSweep)) {
                             return "--max-sweep: \"" + std::string(text) +
                                    "\" is not a number from 1 to 360 (degrees)";
                           }
                           maxSweep = *value;
                           return std::nullopt;
                         });
}

void AddUnitsOption(DesignOptions& options, std::optional<LengthUnit>& unit) {
  options.AddValueOption("units", 0, [&unit](std::string_view text) -> std::optional<std::string> {
    unit = FindLengthUnit(text);
    if (!unit) return "--units: \"" + std::string(text) + "\" is not mm or in";
    return std::nullopt;
  });
}
