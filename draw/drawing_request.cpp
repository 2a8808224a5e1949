// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/drawing_request.h"

#include <utility>

#include "draw/sweep_chart.h"
#include "draw/sweep_chart_pdf.h"

DrawingOutcome DrawChamber(const ChamberDesign& design, const DrawingOptions& options,
                           DrawingKind kind) {
  // The chamber is drawn with WritePdfDrawing as the PDF writer.
  return DrawChamberWith(design, options, kind, WritePdfDrawing);
}

DrawingOutcome DrawSweep(const ChamberDesign& design, const SweepRange& range, DrawingKind kind) {
  std::string why;
  // When ChartSweep yields no chart, the text it left in `why` becomes the refusal.
  const std::optional<SweepChart> chart = ChartSweep(design, range, why);
  if (!chart) return DrawingOutcome::Refused(std::move(why));
  return DrawingOutcome::Drawn(
      kind == DrawingKind::kPdf ? RenderSweepChartPdf(*chart) : RenderSweepChartSvg(*chart),
      "chart");
}
