// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/piece_option_reading.h"

#include <cmath>

#include "calc/chamber_pieces.h"
#include "calc/stock_sheet.h"
#include "report/echo_text.h"
#include "report/number_reading.h"

namespace {

// Reads `text` as a number that `fits`; a figure beyond a double's range is
// named as such, anything else that does not fit as "not <what>".
template <typename Fits>
std::optional<std::string> ReadFittingNumber(std::string_view name, std::string_view text,
                                             std::string_view what, Fits fits, double& stored) {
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

std::optional<std::string> ReadSheetThickness(std::string_view name, std::string_view text,
                                              double& thickness) {
  const NumberReading number = ReadNumber(text);
  // A figure beyond a double's range is named as such, as every number is.
  if (number.status == NumberReading::kOutOfRange) {
    return NumberProblem(name, text, number.status);
  }
  if (number.status != NumberReading::kNumber || !(number.value >= 0.0) ||
      !(number.value <= kMaxSheetThickness)) {
    return std::string(name) + ": " + EchoText(text) + " is not a number from 0 to 10 (mm)";
  }
  thickness = number.value;
  return std::nullopt;
}

std::optional<std::string> ReadSeamAllowance(std::string_view name, std::string_view text,
                                             double& allowance) {
  return ReadFittingNumber(
      name, text, "a number from 0 to 50 (mm)",
      [](double value) { return value >= 0.0 && value <= kMaxSeamAllowance; }, allowance);
}

std::optional<std::string> ReadWeldGap(std::string_view name, std::string_view text,
                                       double& gap) {
  return ReadFittingNumber(
      name, text, "a number from 0 to 10 (mm)",
      [](double value) { return value >= 0.0 && value <= kMaxWeldGap; }, gap);
}

std::optional<std::string> ReadMaxSweep(std::string_view name, std::string_view text,
                                        double& maxSweep) {
  return ReadFittingNumber(
      name, text, "a number from 1 to 360 (degrees)",
      [](double value) { return value >= kMinMaxSweep && value <= kMaxMaxSweep; }, maxSweep);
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
      fit = fit && number.status == NumberReading::kNumber && number.value > 0.0 &&
            number.value <= kMaxStockSide;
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
  return ReadFittingNumber(
      name, text, "a number from 0 to 50 (mm)",
      [](double value) { return value >= 0.0 && value <= kMaxKerf; }, kerf);
}

std::optional<std::string> ReadNestTurns(std::string_view name, std::string_view text,
                                         int& turns) {
  double value = 0.0;
  std::optional<std::string> problem = ReadFittingNumber(
      name, text, "a whole number from 1 to 360",
      [](double v) { return v >= 1.0 && v <= kMaxNestTurns && v == std::floor(v); }, value);
  if (!problem) turns = static_cast<int>(value);
  return problem;
}

std::optional<std::string> ReadNestSeconds(std::string_view name, std::string_view text,
                                           double& seconds) {
  return ReadFittingNumber(
      name, text, "a number from 0 to 3600 (s)",
      [](double value) { return value >= 0.0 && value <= kMaxNestSeconds; }, seconds);
}

std::optional<std::string> ReadDensity(std::string_view name, std::string_view text,
                                       double& density) {
  return ReadFittingNumber(
      name, text, "a number above 0 and at most 25 (g/cm3)",
      [](double value) { return value > 0.0 && value <= kMaxDensity; }, density);
}
