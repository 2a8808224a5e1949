// SPDX-License-Identifier: GPL-3.0-or-later
#include "nest/stock_nest.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <limits>
#include <string>

#include "nest/shape_packer.h"
#include "report/number_text.h"


namespace {

// The packer works in whole units: micrometres, well within the 64-bit
// products its no-fit polygons take even on a 100 m sheet.
constexpr double kUnitsPerMm = 1000.0;

std::string Shortest(double value) {
  std::string text;
  AppendNumberText(text, value);
  return text;
}

// The value with one decimal, whatever the locale.
std::string OneDecimal(double value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                          std::chars_format::fixed, 1);
  return error == std::errc() ? std::string(buffer, end) : Shortest(value);
}

std::int64_t Units(double mm) { return std::llround(mm * kUnitsPerMm); }

// How far (units) the packer may coarsen an outline outwards: 0.1 mm, so
// that a piece keeps at most about 0.3 mm more than the kerf, for no-fit
// polygons of a few dozen vertices rather than hundreds.
constexpr std::int64_t kSimplify = 100;

// The turns a piece may take: `turns` equal steps round, each also turned
// over when mirroring is allowed.
std::vector<PackTurn> Turns(const NestOptions& options) {
  std::vector<PackTurn> turns;
  const int n = std::clamp(options.turns, 1, kMaxNestTurns);
  for (int k = 0; k < n; ++k) turns.push_back({360.0 * k / n, false});
  if (options.mirror) {
    for (int k = 0; k < n; ++k) turns.push_back({360.0 * k / n, true});
  }
  return turns;
}

// The piece's outline as cut, in units, with the turns it may take.
PackShape Shape(const ChamberPiece& piece, double allowance, const NestOptions& options) {
  PackShape shape;
  for (const OutlinePoint p : PieceOutline(piece, allowance)) {
    shape.outline.push_back({Units(p.x), Units(p.y)});
  }
  shape.turns = Turns(options);
  return shape;
}

PackBox BoxOf(const std::vector<PackPoint>& points) {
  PackBox box{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
  for (const PackPoint& p : points) {
    box.minX = std::min(box.minX, p[0]), box.maxX = std::max(box.maxX, p[0]);
    box.minY = std::min(box.minY, p[1]), box.maxY = std::max(box.maxY, p[1]);
  }
  return box;
}

// The room for the pieces grown by half the kerf: the sheet less half the
// kerf all round, so that the pieces stay a kerf from the sheet's edges.
PackBox Bin(StockSize size, double kerf) {
  const std::int64_t inset = Units(kerf / 2.0);
  return {inset, inset, Units(size.width) - inset, Units(size.height) - inset};
}

double CutArea(const ChamberPiece& piece) { return piece.area + piece.allowanceArea; }

struct Trial {
  std::vector<PackPlace> places;
  std::vector<std::size_t> pieces;  // index into ChamberPieces::pieces, per place
};

// Nests the given pieces that fit on sheets of one size, with `share` of
// the search's budget.
Trial NestOn(const std::vector<PackShape>& shapes, const std::vector<std::size_t>& pieces,
             StockSize size, const NestOptions& options, double share) {
  Trial trial;
  PackRequest request;
  request.shapes = shapes;
  request.bin = Bin(size, options.kerf);
  request.spacing = Units(options.kerf);
  request.simplify = kSimplify;
  request.work = static_cast<std::uint64_t>(
      std::max(0.0, options.seconds * share * kPackWorkPerSecond));
  request.seed = options.seed;
  for (const std::size_t i : pieces) {
    if (!PackFits(shapes[i], request.bin, request.spacing)) continue;
    request.items.push_back(static_cast<int>(i));
    trial.pieces.push_back(i);
  }
  trial.places = Pack(request).places;
  return trial;
}

// The trial's places on the given sheet.
std::vector<std::size_t> OnSheet(const Trial& trial, int sheet) {
  std::vector<std::size_t> on;
  for (std::size_t k = 0; k < trial.places.size(); ++k) {
    if (trial.places[k].bin == sheet) on.push_back(k);
  }
  return on;
}

void Place(StockNest& nest, const ChamberPieces& pieces, const std::vector<PackShape>& shapes,
           const Trial& trial, const std::vector<std::size_t>& items, std::size_t stock,
           StockSize size) {
  NestedSheet sheet;
  sheet.stock = stock;
  sheet.size = size;
  for (const std::size_t k : items) {
    const PackPlace& place = trial.places[k];
    const ChamberPiece& piece = pieces.pieces[trial.pieces[k]];
    const PackTurn turn = shapes[trial.pieces[k]].turns[static_cast<std::size_t>(place.turn)];
    NestPlacement placement;
    placement.piece = piece.number;
    placement.sheet = nest.sheets.size();
    placement.turnDegrees = turn.degrees;
    placement.mirrored = turn.mirrored;
    placement.x = static_cast<double>(place.x) / kUnitsPerMm;
    placement.y = static_cast<double>(place.y) / kUnitsPerMm;
    nest.placements.push_back(placement);
    sheet.pieces.push_back(piece.number);
    sheet.pieceArea += CutArea(piece);
  }
  nest.sheetArea += size.width * size.height;
  nest.uses[stock].sheets += 1;
  nest.sheets.push_back(std::move(sheet));
}

}  // namespace

double SheetMass(double area, double thickness, double density) {
  // mm^3 to cm^3 (1e-3), g to kg (1e-3).
  return area * thickness * density * 1e-6;
}

double StockNest::PieceMass() const {
  return ::SheetMass(pieceArea, sheetThickness, options.density);
}

double StockNest::SheetMass() const {
  return ::SheetMass(sheetArea, sheetThickness, options.density);
}

std::string NestProblem(const ChamberPieces& pieces, const NestOptions& options) {
  const double allowance = pieces.options.seamAllowance;
  for (const ChamberPiece& piece : pieces.pieces) {
    const PackShape shape = Shape(piece, allowance, options);
    bool fits = false;
    for (const StockSize size : options.stock) {
      fits = fits || PackFits(shape, Bin(size, options.kerf), Units(options.kerf));
    }
    if (!fits) {
      const PackBox box = BoxOf(shape.outline);
      return "piece " + std::to_string(piece.number) + " (" + piece.name + ", " +
             OneDecimal(static_cast<double>(box.maxX - box.minX) / kUnitsPerMm) + " x " +
             OneDecimal(static_cast<double>(box.maxY - box.minY) / kUnitsPerMm) +
             " mm) fits on no stock sheet with a " + Shortest(options.kerf) +
             " mm kerf round it";
    }
  }
  return {};
}

StockNest NestPieces(const ChamberPieces& pieces, const NestOptions& options) {
  StockNest nest;
  nest.options = options;
  nest.sheetThickness = pieces.sheetThickness;
  for (const StockSize size : options.stock) nest.uses.push_back({size, 0});
  std::vector<PackShape> shapes;
  std::vector<std::size_t> remaining;
  for (std::size_t i = 0; i < pieces.pieces.size(); ++i) {
    shapes.push_back(Shape(pieces.pieces[i], pieces.options.seamAllowance, options));
    remaining.push_back(i);
    nest.pieceArea += CutArea(pieces.pieces[i]);
  }
  if (options.stock.empty()) return nest;
  if (options.stock.size() == 1) {
    const Trial trial = NestOn(shapes, remaining, options.stock[0], options, 1.0);
    int sheets = 0;
    for (const PackPlace& place : trial.places) sheets = std::max(sheets, place.bin + 1);
    for (int sheet = 0; sheet < sheets; ++sheet) {
      Place(nest, pieces, shapes, trial, OnSheet(trial, sheet), 0, options.stock[0]);
    }
    remaining.clear();
    for (std::size_t k = 0; k < trial.places.size(); ++k) {
      if (trial.places[k].bin < 0) remaining.push_back(trial.pieces[k]);
    }
  } else {
    while (!remaining.empty()) {
      std::size_t best = options.stock.size();
      bool bestTakesAll = false;
      double bestScore = -1.0;
      Trial bestTrial;
      std::vector<std::size_t> bestItems;
      for (std::size_t s = 0; s < options.stock.size(); ++s) {
        const StockSize size = options.stock[s];
        // Each size's trial for each sheet gets a share of the budget:
        // a sheet's worth of it among the sizes, for about two sheets.
        Trial trial = NestOn(shapes, remaining, size, options,
                             0.5 / static_cast<double>(options.stock.size()));
        std::vector<std::size_t> first = OnSheet(trial, 0);
        if (first.empty()) continue;
        double area = 0.0;
        for (const std::size_t k : first) area += CutArea(pieces.pieces[trial.pieces[k]]);
        const bool takesAll = first.size() == remaining.size();
        // Finishing on the least sheet beats any fill; else the best fill.
        const double score = takesAll ? -size.width * size.height : area / (size.width * size.height);
        const bool better = best == options.stock.size() || (takesAll && !bestTakesAll) ||
                            (takesAll == bestTakesAll && score > bestScore);
        if (better) {
          best = s;
          bestTakesAll = takesAll;
          bestScore = score;
          bestTrial = std::move(trial);
          bestItems = std::move(first);
        }
      }
      if (best == options.stock.size()) break;  // NestProblem says why
      Place(nest, pieces, shapes, bestTrial, bestItems, best, options.stock[best]);
      std::vector<std::size_t> left;
      for (const std::size_t i : remaining) {
        bool placed = false;
        for (const std::size_t k : bestItems) placed = placed || bestTrial.pieces[k] == i;
        if (!placed) left.push_back(i);
      }
      remaining = std::move(left);
    }
  }
  // Header to stinger, whatever order the sheets took them in.
  std::sort(nest.placements.begin(), nest.placements.end(),
            [](const NestPlacement& a, const NestPlacement& b) { return a.piece < b.piece; });
  return nest;
}
