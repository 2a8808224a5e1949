// SPDX-License-Identifier: GPL-3.0-or-later
#include "nest/nest_drawing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <variant>

#include "calc/portable_math.h"
#include "calc/segment_pieces.h"
#include "draw/font_metrics.h"
#include "draw/pattern_view.h"
#include "draw/pdf_document.h"
#include "draw/svg_writer.h"
#include "draw/title_block.h"
#include "nest/shape_packer.h"

namespace {

constexpr double kTitleText = 10.0;              // mm, the sheet's title
constexpr double kTitleBand = kTitleText * 2.0;  // mm above the sheet
constexpr double kFindingsText = 5.0;            // mm, the findings' box
constexpr double kMaxNumberText = 40.0;          // mm, a piece's number
constexpr double kMinNumberText = 3.0;
constexpr double kDegree = std::numbers::pi / 180.0;
// The largest page a PDF viewer shows at its size (200 in): a larger
// sheet's page is scaled down to it.
constexpr double kMaxPdfPage = 5080.0;

std::string Fixed(double value, int decimals) {
  char buffer[64];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string Size(StockSize size) {
  // Whole millimetres as whole numbers, "1250 x 2500 mm".
  const auto side = [](double mm) { return mm == std::floor(mm) ? Fixed(mm, 0) : Fixed(mm, 1); };
  return side(size.width) + " x " + side(size.height) + " mm";
}

// A piece's outline moved from its pattern view onto the sheet: taken from
// the view's reference point (PatternView::Apex, PieceOutline's origin),
// turned over when mirrored (x to -x), turned clockwise as seen by the
// turn's degrees, then moved to `at`: the packer's own turn
// (TurnedOutline), bit for bit.
struct Placer {
  Point reference;
  double degrees = 0.0;
  bool mirrored = false;
  Point at;

  Point operator()(Point p) const {
    const auto [c, s] = TurnCosSin(degrees);
    const double x = mirrored ? reference.x - p.x : p.x - reference.x, y = p.y - reference.y;
    return {at.x + (x * c - y * s), at.y + (x * s + y * c)};
  }
  Line operator()(Line line) const { return {(*this)(line.from), (*this)(line.to)}; }
  Arc operator()(Arc arc) const {
    arc.centre = (*this)(arc.centre);
    if (mirrored) {
      // The angles (counter-clockwise as seen) reflect about the vertical,
      // and the arc runs the other way.
      const double start = 180.0 - arc.endDegrees, end = 180.0 - arc.startDegrees;
      arc.startDegrees = start, arc.endDegrees = end;
      arc.reversed = !arc.reversed;
    }
    arc.startDegrees -= degrees;
    arc.endDegrees -= degrees;
    while (arc.startDegrees < 0.0) arc.startDegrees += 360.0, arc.endDegrees += 360.0;
    while (arc.startDegrees >= 360.0) arc.startDegrees -= 360.0, arc.endDegrees -= 360.0;
    return arc;
  }
  Path operator()(Path path) const {
    for (auto& segment : path.segments) {
      segment = std::visit([this](const auto& s) -> std::variant<Line, Arc> { return (*this)(s); },
                           segment);
    }
    return path;
  }
  // Text is never turned over, only turned.
  Text operator()(Text text) const {
    text.at = (*this)(text.at);
    text.rotationDegrees -= degrees;
    return text;
  }
};

// Where a piece's number goes, in PieceOutline's frame, and the room it has
// there: the piece's width across and along it (mm), at its middle.
struct NumberPlace {
  OutlinePoint at;
  double across = 0.0;
  double along = 0.0;
};

NumberPlace NumberPlaceOf(const ChamberPiece& piece, double allowance) {
  if (piece.shape == PieceShape::kSector) {
    const double middle = (piece.outer.radius + piece.inner.radius) / 2.0;
    return {{0.0, -middle},
            2.0 * middle * tubrix::Sin(std::min(piece.sweepDegrees, 180.0) / 2.0 * kDegree),
            piece.outer.radius - piece.inner.radius};
  }
  if (piece.shape == PieceShape::kSegment && piece.segment) {
    const SegmentOutline& s = *piece.segment;
    const FlatPoint a = s.startCurve[s.startCurve.size() / 2];
    const FlatPoint b = s.endCurve[s.endCurve.size() / 2];
    const double y = (a.y + b.y) / 2.0;
    const auto span = [](const std::vector<FlatPoint>& curve) {
      return tubrix::Hypot(curve.back().x - curve.front().x, curve.back().y - curve.front().y);
    };
    return {{(a.x + b.x) / 2.0, s.cone ? -y : y},
            std::min(span(s.startCurve), span(s.endCurve)),
            s.shortestGenerator};
  }
  const double w = piece.cutWidth + allowance;
  return {{w / 2.0, piece.height / 2.0}, w, piece.height};
}

// The number's size: within the narrower of the piece's widths, its digits
// about 0.64 em wide each, kept between kMinNumberText and kMaxNumberText.
double NumberSize(const NumberPlace& place, std::size_t digits) {
  const double room = std::min(place.across, place.along) * 0.45;
  return std::clamp(room / std::max(1.0, 0.64 * static_cast<double>(digits)), kMinNumberText,
                    kMaxNumberText);
}

const ChamberPiece* PieceNumbered(const PatternSet& set, int number) {
  for (const ChamberPiece& piece : set.pieces.pieces) {
    if (piece.number == number) return &piece;
  }
  return nullptr;
}

std::string Title(const StockNest& nest, std::size_t index) {
  const NestedSheet& sheet = nest.sheets[index];
  std::string title = "Sheet " + std::to_string(index + 1) + " of " +
                      std::to_string(nest.sheets.size()) + ": " + Size(sheet.size) +
                      (sheet.pieces.size() == 1 ? ", piece " : ", pieces ");
  for (std::size_t i = 0; i < sheet.pieces.size(); ++i) {
    title += (i > 0 ? ", " : "") + std::to_string(sheet.pieces[i]);
  }
  const double fill = sheet.pieceArea / (sheet.size.width * sheet.size.height);
  return title + "; fill " + Fixed(fill * 100.0, 1) + " %";
}

}  // namespace

Point NestSheetOrigin() { return {kNestMargin, kNestMargin + kTitleBand}; }

Drawing NestSheetDrawing(const PatternSet& set, const StockNest& nest, std::size_t index,
                         const std::vector<DesignFinding>& findings) {
  const NestedSheet& sheet = nest.sheets[index];
  const Point origin = NestSheetOrigin();
  Drawing drawing;
  drawing.width = sheet.size.width + 2.0 * kNestMargin;
  drawing.height = sheet.size.height + 2.0 * kNestMargin + kTitleBand;
  drawing.Add(Text{{kNestMargin, kNestMargin + kTitleText}, Title(nest, index), kTitleText});
  drawing.Add(Ink::kDimension,
              Path::Through({origin,
                             {origin.x + sheet.size.width, origin.y},
                             {origin.x + sheet.size.width, origin.y + sheet.size.height},
                             {origin.x, origin.y + sheet.size.height}},
                            true));
  const double allowance = set.pieces.options.seamAllowance;
  for (const NestPlacement& placement : nest.placements) {
    if (placement.sheet != index) continue;
    const ChamberPiece* piece = PieceNumbered(set, placement.piece);
    if (!piece) continue;
    const PatternView view(set, *piece, 4.0);
    const Placer place{view.Apex(), placement.turnDegrees, placement.mirrored,
                       {origin.x + placement.x, origin.y + placement.y}};
    for (const Shape& shape : view.Geometry().Shapes()) {
      if (shape.ink != Ink::kCut) continue;
      std::visit(
          [&](const auto& g) {
            drawing.AddShape({Ink::kCut, place(g), piece->number});
          },
          shape.geometry);
    }
    // The number upright whatever the turn, centred on its place.
    const NumberPlace number = NumberPlaceOf(*piece, allowance);
    const std::string digits = std::to_string(piece->number);
    const double size = NumberSize(number, digits.size());
    const Point centre = place(Point{view.Apex().x + number.at.x, view.Apex().y + number.at.y});
    drawing.AddShape(
        {Ink::kText,
         Text{{centre.x, centre.y + size * 0.36}, digits, size, Align::kCentre, 0.0, false},
         piece->number});
    drawing.pieceNames[piece->number] = piece->name;
  }
  const Drawing box = FindingsBox(findings, kFindingsText, sheet.size.width);
  if (box.height > 0.0) {
    drawing.Append(box, {origin.x, origin.y + sheet.size.height + kNestMargin / 2.0});
    drawing.height += box.height + kNestMargin / 2.0;
  }
  return drawing;
}

Drawing NestDrawing(const PatternSet& set, const StockNest& nest,
                    const std::vector<DesignFinding>& findings) {
  Drawing all;
  double x = 0.0;
  for (std::size_t i = 0; i < nest.sheets.size(); ++i) {
    const Drawing sheet = NestSheetDrawing(set, nest, i, findings);
    all.Append(sheet, {x, 0.0});
    x += sheet.width;
    all.height = std::max(all.height, sheet.height);
  }
  all.width = x;
  return all;
}

namespace {

std::string NestPdf(const PatternSet& set, const StockNest& nest,
                    const std::vector<DesignFinding>& findings) {
  PdfDocument document;
  for (std::size_t i = 0; i < nest.sheets.size(); ++i) {
    const Drawing sheet = NestSheetDrawing(set, nest, i, findings);
    const double scale = std::min(1.0, kMaxPdfPage / std::max(sheet.width, sheet.height));
    document.BeginPage(sheet.width, sheet.height, scale);
    document.Draw(sheet, {}, std::nullopt);
    document.EndPage();
  }
  return document.Bytes();
}

}  // namespace

DrawingOutcome DrawNest(const ChamberDesign& design, const DrawingOptions& options,
                        const NestOptions& nestOptions, DrawingKind kind) {
  const PatternsToDraw patterns = CutPatterns(design, options);
  if (!patterns.set) return patterns.refusal;
  const PatternSet& set = *patterns.set;
  if (const std::string problem = NestProblem(set.pieces, nestOptions); !problem.empty()) {
    return {DrawingOutcome::kRefused, {}, "--stock: " + problem};
  }
  const StockNest nest = NestPieces(set.pieces, nestOptions);
  const std::vector<DesignFinding> findings = FindDesignProblems(design);
  std::optional<std::string> bytes;
  switch (kind) {
    case DrawingKind::kDxf:
      bytes = RenderDxf(NestDrawing(set, nest, findings), options.dxfEntities);
      break;
    case DrawingKind::kSvg:
      bytes = WriteSvg(NestDrawing(set, nest, findings),
                       {"Pieces nested on stock sheets", {}, true});
      break;
    case DrawingKind::kPdf:
      bytes = NestPdf(set, nest, findings);
      break;
  }
  if (!bytes) return {DrawingOutcome::kFailed, {}, "the nest could not be drawn (out of memory?)"};
  return {DrawingOutcome::kDrawn, std::move(*bytes), {}};
}
