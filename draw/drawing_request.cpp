// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/drawing_request.h"

#include <charconv>
#include <cstdio>
#include <iterator>
#include <utility>
#include <vector>

#include "calc/bent_chamber.h"
#include "calc/chamber_development.h"
#include "calc/design_inputs.h"
#include "draw/cairo_renderer.h"
#include "draw/chamber_dxf.h"
#include "draw/chamber_pdf.h"
#include "draw/chamber_svg.h"
#include "draw/font_metrics.h"
#include "draw/pattern_set.h"
#include "draw/profile_svg.h"
#include "draw/sweep_chart.h"
#include "draw/sweep_chart_pdf.h"
#include "report/echo_text.h"
#include "report/number_reading.h"

namespace {

// The PDF prints with the very font file its texts were measured with.
DrawingOutcome FontMissing() {
  return DrawingOutcome{DrawingOutcome::kFailed,
                        {},
                        "cannot read the font file \"" + std::string(DrawingFontFile()) +
                            "\" that the PDF prints with (Debian's fonts-dejavu-core)"};
}

}  // namespace

DrawingOutcome DrawChamber(const ChamberDesign& design, const DrawingOptions& options,
                           DrawingKind kind) {
  return DrawChamberWith(
      design, options, kind,
      [](const ChamberDesign& drawn, const PatternSet& set, const DrawingOptions& pdf) {
        if (!DrawingFontReadable()) return FontMissing();
        return RenderChamberPdf(drawn, set, pdf.paper);
      });
}

DrawingOutcome DrawSweep(const ChamberDesign& design, const SweepRange& range, DrawingKind kind) {
  std::string why;
  const std::optional<SweepChart> chart = ChartSweep(design, range, why);
  if (!chart) return DrawingOutcome::Refused(std::move(why));
  if (kind == DrawingKind::kPdf && !DrawingFontReadable()) return FontMissing();
  return DrawingOutcome::Drawn(
      kind == DrawingKind::kPdf ? RenderSweepChartPdf(*chart) : RenderSweepChartSvg(*chart),
      "chart");
}
