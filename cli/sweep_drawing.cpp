// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/sweep_drawing.h"

#include <cctype>
#include <optional>
#include <vector>

#include "draw/sweep_chart.h"
#include "report/replace_file.h"

namespace {

bool IsPdf(const std::string& file) {
  if (file.size() < 4) return false;
  std::string ending = file.substr(file.size() - 4);
  for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ending == ".pdf";
}

}  // namespace

int DrawSweepChart(const CommandText& command, const ChamberDesign& design,
                   const SweepRange& range, const std::string& file) {
  if (const std::optional<std::string> refused = ValidateFixedInputs(design, *range.input)) {
    command.Failure(*refused);
    return kExitUsage;
  }
  std::vector<double> values;
  SweepValues(range, values);  // checked when the option was read
  const std::vector<SweepPoint> points = ComputeSweep(design, *range.input, values);
  std::string why;
  const std::optional<SweepChart> chart =
      BuildSweepChart(range, points, design.*range.input->member, why);
  if (!chart) {
    command.Failure("this sweep cannot be charted: " + why);
    return kExitUsage;
  }
  const std::optional<std::string> bytes =
      IsPdf(file) ? RenderSweepChartPdf(*chart) : RenderSweepChartSvg(*chart);
  if (!bytes) return command.Failure("the chart could not be made (out of memory?)");
  if (!ReplaceFile(file, *bytes)) return command.Failure("cannot write \"" + file + "\"");
  return 0;
}
