// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/simulation_chart_pdf.h"

#include "draw/pdf_document.h"

std::optional<std::string> RenderSimulationChartPdf(const SimulationChart& chart) {
  return WritePdfPage(chart.drawing);
}
