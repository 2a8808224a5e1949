// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/sheet_thickness_option.h"

#include <string>

#include "options/piece_option_reading.h"

void AddSheetThicknessOption(DesignOptions& options, std::optional<double>& thickness) {
  options.AddValueOption(
      "sheet-thickness", 0, [&thickness](std::string_view text) -> std::optional<std::string> {
        double value = 0.0;
        std::optional<std::string> problem = ReadSheetThickness("--sheet-thickness", text, value);
        if (!problem) thickness = value;
        return problem;
      });
}
