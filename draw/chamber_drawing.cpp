// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/chamber_drawing.h"

#include <cstdio>
#include <iterator>
#include <utility>

#include "calc/chamber_development.h"
#include "calc/char_conv.h"
#include "calc/design_inputs.h"
#include "draw/chamber_dxf.h"
#include "draw/chamber_pages.h"
#include "draw/chamber_svg.h"
#include "draw/pdf_document.h"
#include "draw/profile_svg.h"
#include "report/echo_text.h"
#include "report/number_reading.h"
#include "options/piece_options.h"
#include "options/sheet_thickness_option.h"

// A refusal carries no bytes, only the message.
DrawingOutcome DrawingOutcome::Refused(std::string message) {
  return DrawingOutcome{kRefused, {}, std::move(message)};
}

DrawingOutcome DrawingOutcome::Drawn(const std::optional<std::string>& bytes,
                                     std::string_view what) {
  // An empty optional becomes kFailed: with `what` "drawing" the message reads "the drawing could
  // not be made (out of memory?)".
  if (!bytes) {
    return DrawingOutcome{
        kFailed, {}, "the " + std::string(what) + " could not be made (out of memory?)"};
  }
  return DrawingOutcome{kDrawn, *bytes, {}};
}

namespace {

// Names every section without a pattern, one line each.
std::string MissingPatterns(const ChamberDevelopment& development) {
  std::string message = "this design cannot be drawn:";
  // Each section without a pattern gives its reason on a line of its own, indented two spaces, so
  // the message never ends in a newline.
  for (const SectionDevelopment* section : development.MissingPatterns()) {
    message += "\n  " + section->reason;
  }
  return message;
}

// A sheet at true size longer than kMaxSheetSide on a side (a chamber
// kilometres long, which the inputs allow): viewers cannot show it, and
// every drawing would come out empty or with a nonsense scale.
std::optional<std::string> OversizedSheet(const ChamberDesign& design, const PatternSet& set) {
  const SheetSize sheet = ChamberSheetSize(design, set);
  // Sizes are in mm. The sheet passes only when both sides are within kMaxSheetSide.
  if (sheet.width <= kMaxSheetSide && sheet.height <= kMaxSheetSide) return std::nullopt;
  char message[200];
  // Metres are printed to three significant figures: a 12000 mm side reads "12 m". snprintf cuts
  // the text to fit the 200-byte buffer.
  std::snprintf(message, sizeof message,
                "this design is too large to draw: at true size its sheet would be "
                "%.3g m by %.3g m, and a drawing takes at most %.0f m a side",
                sheet.width / 1000.0, sheet.height / 1000.0, kMaxSheetSide / 1000.0);
  return std::string(message);
}

// A number as the command line writes it, shortest, for a paper's name.
std::string ShortestText(double value) {
  char digits[32];
  // ToChars writes no terminator. Its ptr marks the end of the digits, so the string is built from
  // the range.
  const auto end = tubrix::ToChars(std::begin(digits), std::end(digits), value).ptr;
  return std::string(digits, end);
}

}  // namespace

// Each optional word replaces tubrix-draw's default only when it was given. The three bend words
// are turned into bend options together.
DrawingOptions ChamberDrawingWords::Options() const {
  DrawingOptions options;
  options.sheetThickness = sheetThickness.value_or(options.sheetThickness);
  options.pieces.seamAllowance = seamAllowance.value_or(options.pieces.seamAllowance);
  options.pieces.maxSweep = maxSweep.value_or(options.pieces.maxSweep);
  options.pieces.weldGap = weldGap.value_or(options.pieces.weldGap);
  options.bends = BendOptionsOf(bends, seamAt, bendMethod);
  options.unit = unit.value_or(options.unit);
  options.paper = paper.value_or(options.paper);
  options.cutOnly = cutOnly;
  options.profileOnly = profileOnly;
  options.dxfEntities = dxfEntities.value_or(options.dxfEntities);
  return options;
}

void AddChamberDrawingOptions(DesignOptions& options, ChamberDrawingWords& words) {
  // The parsed paper is stored only when ReadPaper finds no problem, and its message is then
  // prefixed with "--paper".
  options.AddValueOption("paper", 0, [&words](std::string_view name) -> std::optional<std::string> {
    Paper paper;
    std::optional<std::string> problem = ReadPaper("--paper", name, paper);
    if (!problem) words.paper = std::move(paper);
    return problem;
  });
  AddSheetThicknessOption(options, words.sheetThickness);
  AddSeamAllowanceOption(options, words.seamAllowance);
  AddMaxSweepOption(options, words.maxSweep);
  AddWeldGapOption(options, words.weldGap);
  AddUnitsOption(options, words.unit);
  AddBendOption(options, words.bends);
  AddSeamAtOption(options, words.seamAt);
  AddBendMethodOption(options, words.bendMethod);
  options.AddFlag("profile-only", 0, [&words] { words.profileOnly = true; });
  options.AddFlag("cut-only", 0, [&words] { words.cutOnly = true; });
  options.AddValueOption(
      "dxf-entities", 0, [&words](std::string_view name) -> std::optional<std::string> {
        // The two names map to the two DXF entity forms. Any other text gets a message that echoes
        // it through EchoText.
        if (name == "polylines") words.dxfEntities = DxfEntities::kPolylines;
        if (name == "lines") words.dxfEntities = DxfEntities::kLinesAndArcs;
        if (words.dxfEntities) return std::nullopt;
        return "--dxf-entities: " + EchoText(name) + " is not polylines or lines";
      });
}

std::optional<std::string> BendWordsProblem(const ChamberDrawingWords& words) {
  // --seam-at is checked before --bend-method, so with both and no --bend only the seam message is
  // given.
  if (words.seamAt && words.bends.empty()) {
    return "--seam-at places the seams of bent segments; give a --bend";
  }
  if (words.bendMethod && words.bends.empty()) {
    return "--bend-method says how bent segments are joined; give a --bend";
  }
  return std::nullopt;
}

std::optional<std::string> ChamberBendsProblem(const ChamberDrawingWords& words) {
  if (std::optional<std::string> problem = BendWordsProblem(words)) return problem;
  // --bend needs flat patterns, and --profile-only draws none.
  if (words.profileOnly && !words.bends.empty()) {
    return "--bend and --seam-at shape the flat patterns, which --profile-only leaves out";
  }
  return std::nullopt;
}

std::optional<std::string> ChamberDrawingProblem(const ChamberDrawingWords& words,
                                                 DrawingKind kind) {
  // The checks run in order and the first that fails is returned. For example, --profile-only with
  // a FILE.pdf gets the profile message before the --cut-only check is reached.
  if (std::optional<std::string> problem = ChamberBendsProblem(words)) return problem;
  if (words.profileOnly && kind != DrawingKind::kSvg) {
    return "--profile-only draws an SVG diagram; name a FILE.svg";
  }
  // The cut outlines exist only as SVG or DXF, so --cut-only is refused with --profile-only and
  // with a PDF.
  if (words.cutOnly && (words.profileOnly || kind == DrawingKind::kPdf)) {
    return "--cut-only writes the patterns' outlines to a FILE.svg or FILE.dxf, without the "
           "profile";
  }
  if (words.profileOnly && words.sheetThickness) {
    return "--sheet-thickness shapes the flat patterns, which --profile-only leaves out";
  }
  if (words.profileOnly && (words.seamAllowance || words.maxSweep || words.weldGap || words.unit)) {
    return "--seam-allowance, --weld-gap, --max-sweep and --units shape the flat patterns, which "
           "--profile-only leaves out";
  }
  return std::nullopt;
}

std::optional<std::string> ChamberDrawingMisfit(const ChamberDrawingWords& words,
                                                DrawingKind kind) {
  // These run after ChamberDrawingProblem, so a usage error is reported before an option this kind
  // has no use for.
  if (words.dxfEntities && kind != DrawingKind::kDxf) {
    return "--dxf-entities chooses how a DXF holds its outlines; name a FILE.dxf";
  }
  if (words.paper && kind != DrawingKind::kPdf) {
    return "--paper applies to PDF output; an SVG or a DXF is one sheet at true size";
  }
  return std::nullopt;
}

PatternsToDraw CutPatterns(const ChamberDesign& design, const DrawingOptions& options) {
  // Each step needs the one before it. The inputs are validated before the chamber is developed,
  // the development comes before the piece and bend checks, and the PatternSet is built before its
  // sheet size can be measured. Any refusal returns with no set.
  if (std::optional<std::string> refused = ValidateDesignInputs(design)) {
    return {std::nullopt, DrawingOutcome::Refused(std::move(*refused))};
  }
  const ChamberDevelopment development = DevelopChamber(design, options.sheetThickness);
  if (!development.MissingPatterns().empty()) {
    return {std::nullopt, DrawingOutcome::Refused(MissingPatterns(development))};
  }
  if (auto problem = PiecePairingProblem(options.pieces, CommandLineName)) {
    return {std::nullopt, DrawingOutcome::Refused(std::move(*problem))};
  }
  // PieceOptionsProblem reports no problem as an empty string. Its message is put under the
  // --weld-gap name.
  if (const std::string problem = PieceOptionsProblem(development, options.pieces);
      !problem.empty()) {
    return {std::nullopt, DrawingOutcome::Refused("--weld-gap: " + problem)};
  }
  const ChamberBends bends = BendChamber(development, options.bends);
  if (!bends.refusal.empty()) return {std::nullopt, DrawingOutcome::Refused(bends.refusal)};
  PatternSet set(development, options.pieces, options.unit, bends);
  if (std::optional<std::string> refused = OversizedSheet(design, set)) {
    return {std::nullopt, DrawingOutcome::Refused(std::move(*refused))};
  }
  // On success the refusal is a default DrawingOutcome, which callers must ignore because the set
  // is present.
  return {std::move(set), {}};
}

std::vector<DesignFinding> ChamberDrawingFindings(const ChamberDesign& design,
                                                  const DrawingOptions& options) {
  const PatternsToDraw patterns = CutPatterns(design, options);
  // Without a cut set, or for the profile alone, only the design's own findings apply, since the
  // pattern findings need a set.
  if (!patterns.set || options.profileOnly) return FindDesignProblems(design);
  return DrawingFindings(design, *patterns.set);
}

DrawingOutcome DrawChamberWith(const ChamberDesign& design, const DrawingOptions& options,
                               DrawingKind kind, const PdfDrawer& pdf) {
  // The patterns are cut even for --profile-only, so the same refusals hold for every kind of
  // drawing.
  const PatternsToDraw patterns = CutPatterns(design, options);
  if (!patterns.set) return patterns.refusal;
  const PatternSet& set = *patterns.set;
  // The profile diagram is always SVG here. The kind is not consulted, because
  // ChamberDrawingProblem has already refused any other.
  if (options.profileOnly) return DrawingOutcome::Drawn(RenderProfileSvg(design), "drawing");
  switch (kind) {
    case DrawingKind::kDxf:
      return DrawingOutcome::Drawn(
          RenderChamberDxf(design, set, options.cutOnly, options.dxfEntities), "drawing");
    case DrawingKind::kSvg:
      return DrawingOutcome::Drawn(
          options.cutOnly ? RenderCutSvg(design, set) : RenderChamberSvg(design, set), "drawing");
    case DrawingKind::kPdf:
      // A PDF leaves the switch and goes to the given writer.
      break;
  }
  // An empty std::function means this build has no PDF writer.
  if (!pdf) return DrawingOutcome{DrawingOutcome::kFailed, {}, "no PDF writer in this build"};
  return pdf(design, set, options);
}

std::optional<std::string> ReadPaper(std::string_view name, std::string_view text, Paper& paper) {
  // Named papers are tried first, so "a4" never reaches the WIDTHxHEIGHT parsing.
  if (std::optional<Paper> found = FindPaper(text)) {
    paper = std::move(*found);
    return std::nullopt;
  }
  // The text is split at the first x or X. For example, "600x" gives "600" and an empty second
  // side, which is not a number and falls through to the general message.
  const std::size_t cross = text.find_first_of("xX");
  if (cross != std::string_view::npos) {
    const std::string_view sides[] = {text.substr(0, cross), text.substr(cross + 1)};
    double values[2] = {};
    bool numbers = true;
    for (int i = 0; i < 2; ++i) {
      const NumberReading number = ReadNumber(sides[i]);
      // An out-of-range side is reported at once with its own message, even when the other side is
      // also bad.
      if (number.status == NumberReading::kOutOfRange) {
        return NumberProblem(name, sides[i], number.status);
      }
      // Once any side fails to read as a number, numbers stays false, but the loop still runs so
      // that the second side's range is checked.
      numbers = numbers && number.status == NumberReading::kNumber;
      values[i] = number.value;
    }
    if (numbers) {
      // The paper is named from the shortest spelling of each side, so "600 x +900" is named
      // "600x900". A nullopt from SizedPaper also falls through to the general message.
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

DrawingOutcome WritePdfDrawing(const ChamberDesign& design, const PatternSet& set,
                               const DrawingOptions& options) {
  PdfDocument document;
  // The pages are laid into the document, which may refuse, for example when there are too many
  // pattern pages. Otherwise the document's bytes, or their absence, become the outcome.
  if (std::optional<std::string> refused =
          LayOutChamberPages(design, set, options.paper, document)) {
    return DrawingOutcome::Refused(std::move(*refused));
  }
  return DrawingOutcome::Drawn(document.Bytes(), "drawing");
}
