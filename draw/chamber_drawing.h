// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/bent_chamber.h"
#include "calc/chamber_design.h"
#include "calc/chamber_pieces.h"
#include "calc/length_unit.h"
#include "draw/dxf_renderer.h"
#include "draw/paper.h"
#include "draw/pattern_set.h"
#include "report/design_options.h"

// A chamber's drawing as every front end asks for it: tubrix-draw, the
// desktop program and the web page read the same option words with the
// same refusals, and draw the same SVG, DXF and PDF bytes from them. The
// PDF comes in through a PdfDrawer, which every front end gives as
// WritePdfDrawing.

enum class DrawingKind { kSvg, kPdf, kDxf };

// What shapes a drawing of the chamber and its patterns, with tubrix-draw's
// defaults.
struct DrawingOptions {
  double sheetThickness = 0.0;  // mm
  PieceOptions pieces;          // seam allowance, weld gap, largest sweep of a piece
  BendOptions bends;            // none: every section straight
  LengthUnit unit = LengthUnit::kMillimetre;
  Paper paper = DefaultPaper();                       // the PDF's
  bool cutOnly = false;                               // SVG and DXF: the cut outlines alone
  bool profileOnly = false;                           // SVG: the profile diagram alone
  DxfEntities dxfEntities = DxfEntities::kPolylines;  // DXF: how outlines are held
};

// A drawing's bytes, or why there are none.
struct DrawingOutcome {
  enum Status {
    kDrawn,    // bytes hold the file
    kRefused,  // the design or options cannot be drawn (a usage error)
    kFailed,   // the drawing could not be made
  };
  Status status = kFailed;
  std::string bytes;
  // kRefused, kFailed: the message, perhaps several lines (no newline at
  // its end), for the program's name to go before.
  std::string message;

  static DrawingOutcome Refused(std::string message);
  // The file's bytes, or a failure naming `what` could not be made when
  // there are none (the writers fail only when memory runs out).
  static DrawingOutcome Drawn(const std::optional<std::string>& bytes, std::string_view what);
};

// tubrix-draw's options that shape a chamber's drawing, as the words gave
// them (each left empty when not given).
struct ChamberDrawingWords {
  std::optional<Paper> paper;
  std::optional<double> sheetThickness;  // mm
  std::optional<double> seamAllowance;   // mm
  std::optional<double> maxSweep;        // degrees
  std::optional<double> weldGap;         // mm
  std::optional<LengthUnit> unit;
  std::vector<SectionBend> bends;
  std::optional<SeamPlace> seamAt;
  std::optional<BendMethod> bendMethod;
  bool profileOnly = false;
  bool cutOnly = false;
  std::optional<DxfEntities> dxfEntities;

  // The options, tubrix-draw's defaults where a word left one out.
  DrawingOptions Options() const;
};

// Declares --paper, --sheet-thickness, --seam-allowance, --max-sweep,
// --weld-gap, --units, --bend, --seam-at, --bend-method, --profile-only, --cut-only and
// --dxf-entities, each refusing a bad value in tubrix-draw's words.
void AddChamberDrawingOptions(DesignOptions& options, ChamberDrawingWords& words);

// "--seam-at places the seams ...; give a --bend": what the words cannot
// ask together, whatever the drawing.
std::optional<std::string> BendWordsProblem(const ChamberDrawingWords& words);

// BendWordsProblem, then --bend with --profile-only.
std::optional<std::string> ChamberBendsProblem(const ChamberDrawingWords& words);

// What the words cannot ask of a drawing of this kind (a usage error):
// BendWordsProblem, then --bend or --sheet-thickness with --profile-only, a
// profile that is not an SVG, the cut outlines of a PDF, and so on.
std::optional<std::string> ChamberDrawingProblem(const ChamberDrawingWords& words,
                                                 DrawingKind kind);

// Options given that this kind of drawing has no use for (--dxf-entities
// but no DXF, --paper but no PDF): refused after the usage is checked.
std::optional<std::string> ChamberDrawingMisfit(const ChamberDrawingWords& words, DrawingKind kind);

// Writes the PDF of a design whose patterns are `set` (refusing, say, too
// many pages); given by the builds that have one.
using PdfDrawer = std::function<DrawingOutcome(const ChamberDesign& design, const PatternSet& set,
                                               const DrawingOptions& options)>;

// The PDF through our own writer (draw/pdf_document.h), the one of every
// build: refuses patterns of more than kMaxPatternPages pages.
DrawingOutcome WritePdfDrawing(const ChamberDesign& design, const PatternSet& set,
                               const DrawingOptions& options);

// The pieces of a computed design as DrawChamberWith draws them, or its
// refusal (in `refusal`) when there is no set: the same checks in the same
// words, for the drawings made from the same pieces elsewhere (the nest).
struct PatternsToDraw {
  std::optional<PatternSet> set;
  DrawingOutcome refusal;
};
PatternsToDraw CutPatterns(const ChamberDesign& design, const DrawingOptions& options);

// What the drawing's findings' box says (DrawingFindings), for the
// program to say on standard error too: the design's findings alone when
// the patterns cannot be cut or are not drawn.
std::vector<DesignFinding> ChamberDrawingFindings(const ChamberDesign& design,
                                                  const DrawingOptions& options);

// Draws a computed design: refuses a design whose inputs are outside the
// model's domain, one with a section that has no pattern (naming each), a
// weld gap its pieces cannot take, bends that cannot be made and a sheet
// too large to draw; a PDF (not profileOnly) through `pdf`, which fails
// when there is none.
DrawingOutcome DrawChamberWith(const ChamberDesign& design, const DrawingOptions& options,
                               DrawingKind kind, const PdfDrawer& pdf);

// Reads a paper as tubrix-draw's --paper takes it: a named one, or
// WIDTHxHEIGHT in mm ("600x900", "600 x +900"); the message after `name`
// when it is neither.
std::optional<std::string> ReadPaper(std::string_view name, std::string_view text, Paper& paper);
