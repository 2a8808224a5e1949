// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/simulation_chart_pdf.h"

#include "draw/cairo_bytes.h"
#include "draw/cairo_renderer.h"
#include "draw/pdf_preferences.h"

std::optional<std::string> RenderSimulationChartPdf(const SimulationChart& chart) {
  const std::optional<std::string> pdf =
      RenderPdfPage(chart.drawing.width, chart.drawing.height, [&](cairo_t* cairo) {
        cairo_set_source_rgb(cairo, 1.0, 1.0, 1.0);
        cairo_paint(cairo);
        RenderDrawing(cairo, chart.drawing);
      });
  if (!pdf) return std::nullopt;
  return WithoutCreationDate(*pdf);
}
