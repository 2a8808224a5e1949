// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/sheet_thickness_option.h"

#include <cmath>
#include <string>

#include "report/echo_text.h"
#include "report/number_reading.h"

void AddSheetThicknessOption(DesignOptions& options, std::optional<double>& thickness) {
  options.AddValueOption(
      "sheet-thickness", 0, [&thickness](std::string_view text) -> std::optional<std::string> {
        const NumberReading number = ReadNumber(text);
        // A figure beyond a double's range is named as such, as every number is.
        if (number.status == NumberReading::kOutOfRange) {
          return NumberProblem("--sheet-thickness", text, number.status);
        }
        if (number.status != NumberReading::kNumber || !std::isfinite(number.value) ||
            number.value < 0.0) {
          return "--sheet-thickness: " + EchoText(text) + " is not a number of 0 or more (mm)";
        }
        thickness = number.value;
        return std::nullopt;
      });
}
