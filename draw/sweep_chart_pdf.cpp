// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/sweep_chart_pdf.h"

#include "draw/pdf_document.h"

std::optional<std::string> RenderSweepChartPdf(const SweepChart& chart) {
  // Only the drawing is passed, with no title or description as RenderSweepChartSvg gives
  // WriteSvg.
  return WritePdfPage(chart.drawing);
}
