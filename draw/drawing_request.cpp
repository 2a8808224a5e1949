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

DrawingOutcome Refused(std::string message) {
  return DrawingOutcome{DrawingOutcome::kRefused, {}, std::move(message)};
}

DrawingOutcome Drawn(const std::optional<std::string>& bytes, std::string_view what) {
  if (!bytes) {
    return DrawingOutcome{DrawingOutcome::kFailed, {},
                          "the " + std::string(what) + " could not be made (out of memory?)"};
  }
  return DrawingOutcome{DrawingOutcome::kDrawn, *bytes, {}};
}

// Names every section without a pattern, one line each.
std::string MissingPatterns(const ChamberDevelopment& development) {
  std::string message = "this design cannot be drawn:";
  for (const SectionDevelopment* section : development.MissingPatterns()) {
    message += "\n  " + section->reason;
  }
  return message;
}

// A sheet at true size longer than kMaxSheetSide on a side (a chamber
// kilometres long, which the inputs allow): cairo cannot draw it, and
// every drawing would come out empty or with a nonsense scale.
std::optional<std::string> OversizedSheet(const ChamberDesign& design, const PatternSet& set) {
  const SheetSize sheet = ChamberSheetSize(design, set);
  if (sheet.width <= kMaxSheetSide && sheet.height <= kMaxSheetSide) return std::nullopt;
  char message[200];
  std::snprintf(message, sizeof message,
                "this design is too large to draw: at true size its sheet would be "
                "%.3g m by %.3g m, and a drawing takes at most %.0f m a side",
                sheet.width / 1000.0, sheet.height / 1000.0, kMaxSheetSide / 1000.0);
  return std::string(message);
}

// Patterns that would take more than kMaxPatternPages pages, with what each
// piece takes.
std::optional<std::string> TooManyPages(const PatternSet& set, const Paper& paper) {
  std::vector<std::pair<const ChamberPiece*, int>> counts;
  long long total = 0;
  for (const ChamberPiece& piece : set.pieces.pieces) {
    counts.emplace_back(&piece, PatternPageCount(set, piece, paper));
    total += counts.back().second;
  }
  if (total <= kMaxPatternPages) return std::nullopt;
  std::string message = "the patterns of this design would take more than " +
                        std::to_string(kMaxPatternPages) + " pages:";
  for (const auto& [piece, pages] : counts) {
    message += "\n  " + piece->name + ": ";
    if (pages > kMaxPatternPages) {
      message += "more than " + std::to_string(kMaxPatternPages) + " pages";
    } else {
      message += std::to_string(pages) + (pages == 1 ? " page" : " pages");
    }
  }
  return message;
}

// The PDF prints with the very font file its texts were measured with.
DrawingOutcome FontMissing() {
  return DrawingOutcome{DrawingOutcome::kFailed, {},
                        "cannot read the font file \"" + std::string(DrawingFontFile()) +
                            "\" that the PDF prints with (Debian's fonts-dejavu-core)"};
}

// A number as the command line writes it, shortest, for a paper's name.
std::string ShortestText(double value) {
  char digits[32];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
  return std::string(digits, end);
}

}  // namespace

PatternsToDraw CutPatterns(const ChamberDesign& design, const DrawingOptions& options) {
  if (std::optional<std::string> refused = ValidateDesignInputs(design)) {
    return {std::nullopt, Refused(std::move(*refused))};
  }
  const ChamberDevelopment development = DevelopChamber(design, options.sheetThickness);
  if (!development.MissingPatterns().empty()) {
    return {std::nullopt, Refused(MissingPatterns(development))};
  }
  if (const std::string problem = PieceOptionsProblem(development, options.pieces);
      !problem.empty()) {
    return {std::nullopt, Refused("--weld-gap: " + problem)};
  }
  const ChamberBends bends = BendChamber(development, options.bends);
  if (!bends.refusal.empty()) return {std::nullopt, Refused(bends.refusal)};
  PatternSet set(development, options.pieces, options.unit, bends);
  if (std::optional<std::string> refused = OversizedSheet(design, set)) {
    return {std::nullopt, Refused(std::move(*refused))};
  }
  return {std::move(set), {}};
}

DrawingOutcome DrawChamber(const ChamberDesign& design, const DrawingOptions& options,
                           DrawingKind kind) {
  const PatternsToDraw patterns = CutPatterns(design, options);
  if (!patterns.set) return patterns.refusal;
  const PatternSet& set = *patterns.set;
  if (kind == DrawingKind::kPdf && !options.profileOnly) {
    if (std::optional<std::string> refused = TooManyPages(set, options.paper)) {
      return Refused(std::move(*refused));
    }
    if (!DrawingFontReadable()) return FontMissing();
  }
  if (options.profileOnly) return Drawn(RenderProfileSvg(design), "drawing");
  switch (kind) {
    case DrawingKind::kDxf:
      return Drawn(RenderChamberDxf(design, set, options.cutOnly, options.dxfEntities), "drawing");
    case DrawingKind::kSvg:
      return Drawn(options.cutOnly ? RenderCutSvg(design, set) : RenderChamberSvg(design, set),
                   "drawing");
    case DrawingKind::kPdf:
      break;
  }
  return Drawn(RenderChamberPdf(design, set, options.paper), "drawing");
}

DrawingOutcome DrawSweep(const ChamberDesign& design, const SweepRange& range, DrawingKind kind) {
  std::string why;
  const std::optional<SweepChart> chart = ChartSweep(design, range, why);
  if (!chart) return Refused(std::move(why));
  if (kind == DrawingKind::kPdf && !DrawingFontReadable()) return FontMissing();
  return Drawn(kind == DrawingKind::kPdf ? RenderSweepChartPdf(*chart)
                                         : RenderSweepChartSvg(*chart),
               "chart");
}

std::optional<std::string> ReadPaper(std::string_view name, std::string_view text, Paper& paper) {
  if (std::optional<Paper> found = FindPaper(text)) {
    paper = std::move(*found);
    return std::nullopt;
  }
  const std::size_t cross = text.find_first_of("xX");
  if (cross != std::string_view::npos) {
    const std::string_view sides[] = {text.substr(0, cross), text.substr(cross + 1)};
    double values[2] = {};
    bool numbers = true;
    for (int i = 0; i < 2; ++i) {
      const NumberReading number = ReadNumber(sides[i]);
      if (number.status == NumberReading::kOutOfRange) {
        return NumberProblem(name, sides[i], number.status);
      }
      numbers = numbers && number.status == NumberReading::kNumber;
      values[i] = number.value;
    }
    if (numbers) {
      if (std::optional<Paper> sized = SizedPaper(
              ShortestText(values[0]) + "x" + ShortestText(values[1]), values[0], values[1])) {
        paper = std::move(*sized);
        return std::nullopt;
      }
    }
  }
  return std::string(name) + ": " + EchoText(text) +
         " is not a4, a3, letter, legal, tabloid or WIDTHxHEIGHT in mm (each side 150 to 5080)";
}
