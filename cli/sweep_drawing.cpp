// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/sweep_drawing.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "draw/cairo_renderer.h"
#include "draw/font_metrics.h"
#include "draw/sweep_chart.h"
#include "draw/sweep_chart_pdf.h"
#include "report/echo_text.h"
#include "report/replace_file.h"

int DrawSweepChart(const CommandText& command, const ChamberDesign& design,
                   const SweepRange& range, SweepChartKind kind,
                   const std::optional<std::string>& file) {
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
  if (kind == SweepChartKind::kPdf && !DrawingFontReadable()) {
    return command.Failure("cannot read the font file \"" + std::string(DrawingFontFile()) +
                           "\" that the PDF prints with (Debian's fonts-dejavu-core)");
  }
  const std::optional<std::string> bytes =
      kind == SweepChartKind::kPdf ? RenderSweepChartPdf(*chart) : RenderSweepChartSvg(*chart);
  if (!bytes) return command.Failure("the chart could not be made (out of memory?)");
  if (!file) return command.WriteStandardOutput(*bytes);
  errno = 0;
  if (ReplaceFile(*file, *bytes)) return 0;
  const int reason = errno != 0 ? errno : EIO;
  return command.Failure("cannot write " + EchoFileName(*file) + ": " + std::strerror(reason));
}
