// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/piece_option_reading.h"

#include "options/option_rules.h"
#include "report/echo_text.h"
#include "report/number_reading.h"

namespace {

// Reads `text` as a number in the range of `option`'s rule; a figure beyond
// a double's range is named as such, anything else out of the rule's range
// as "not <the range>".
std::optional<std::string> ReadRuledNumber(std::string_view option, std::string_view name,
                                           std::string_view text, double& stored) {
  const OptionRule& rule = *FindOptionRule(option);
  const NumberReading number = ReadNumber(text);
  if (number.status == NumberReading::kOutOfRange) {
    return NumberProblem(name, text, number.status);
  }
  if (number.status != NumberReading::kNumber || !InRange(rule, number.value)) {
    return std::string(name) + ": " + EchoText(text) + " is not " + RangeText(rule);
  }
  stored = number.value;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadSheetThickness(std::string_view name, std::string_view text,
                                              double& thickness) {
  return ReadRuledNumber("sheet-thickness", name, text, thickness);
}

std::optional<std::string> ReadSeamAllowance(std::string_view name, std::string_view text,
                                             double& allowance) {
  return ReadRuledNumber("seam-allowance", name, text, allowance);
}

std::optional<std::string> ReadWeldGap(std::string_view name, std::string_view text,
                                       double& gap) {
  return ReadRuledNumber("weld-gap", name, text, gap);
}

std::optional<std::string> ReadMaxSweep(std::string_view name, std::string_view text,
                                        double& maxSweep) {
  return ReadRuledNumber("max-sweep", name, text, maxSweep);
}

std::optional<std::string> ReadLengthUnit(std::string_view name, std::string_view text,
                                          LengthUnit& unit) {
  const std::optional<LengthUnit> found = FindLengthUnit(text);
  if (!found) return std::string(name) + ": " + EchoText(text) + " is not mm or in";
  unit = *found;
  return std::nullopt;
}

std::optional<std::string> ReadStockSize(std::string_view name, std::string_view text,
                                         StockSize& size) {
  const OptionRule& rule = *FindOptionRule("stock");
  const std::size_t cross = text.find_first_of("xX");
  if (cross != std::string_view::npos) {
    const std::string_view sides[] = {text.substr(0, cross), text.substr(cross + 1)};
    double values[2] = {};
    bool fit = true;
    for (int i = 0; i < 2; ++i) {
      const NumberReading number = ReadNumber(sides[i]);
      if (number.status == NumberReading::kOutOfRange) {
        return NumberProblem(name, sides[i], number.status);
      }
      fit = fit && number.status == NumberReading::kNumber && InRange(rule, number.value);
      values[i] = number.value;
    }
    if (fit) {
      size = {values[0], values[1]};
      return std::nullopt;
    }
  }
  return std::string(name) + ": " + EchoText(text) +
         " is not WIDTHxHEIGHT in mm, each side above 0 and at most 100000";
}

std::optional<std::string> ReadKerf(std::string_view name, std::string_view text, double& kerf) {
  return ReadRuledNumber("kerf", name, text, kerf);
}

std::optional<std::string> ReadNestTurns(std::string_view name, std::string_view text,
                                         int& turns) {
  double value = 0.0;
  std::optional<std::string> problem = ReadRuledNumber("nest-turns", name, text, value);
  if (!problem) turns = static_cast<int>(value);
  return problem;
}

std::optional<std::string> ReadNestSeconds(std::string_view name, std::string_view text,
                                           double& seconds) {
  return ReadRuledNumber("nest-seconds", name, text, seconds);
}

std::optional<std::string> ReadDensity(std::string_view name, std::string_view text,
                                       double& density) {
  return ReadRuledNumber("density", name, text, density);
}
