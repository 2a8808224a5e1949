// SPDX-License-Identifier: GPL-3.0-or-later
#include "nest/stock_nest.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <limits>
#include <string>

#include "nest/sheet_packer.h"
#include "report/number_text.h"


namespace {

// libnest2d works in whole units: micrometres, well within the 64-bit
// products its no-fit polygons take even on a 100 m sheet.
constexpr double kUnitsPerMm = 1000.0;
// Rounding the outlines to whole units and libnest2d's own rounding of the
// turned outlines each move a corner by under a unit: the spacing is
// widened by this much so that the true outlines keep the kerf.
constexpr std::int64_t kSlack = 3;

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

// The piece's outline as libnest2d takes it: the convex hull of its
// polygon, as libnest2d's clipper backend fits pieces by convex no-fit
// polygons.
std::vector<PackPoint> Hull(const ChamberPiece& piece, double allowance) {
  std::vector<PackPoint> points;
  for (const OutlinePoint p : PieceOutline(piece, allowance)) {
    points.push_back({Units(p.x), Units(p.y)});
  }
  return PackHull(points);
}

PackBox BoxOf(const std::vector<PackPoint>& hull) {
  PackBox box{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
  for (const PackPoint& p : hull) {
    box.minX = std::min(box.minX, p[0]), box.maxX = std::max(box.maxX, p[0]);
    box.minY = std::min(box.minY, p[1]), box.maxY = std::max(box.maxY, p[1]);
  }
  return box;
}

// The spacing libnest2d keeps between pieces: each is inflated by half of
// it and must then lie within the bin.
std::int64_t Spacing(double kerf) { return Units(kerf) + 2 * kSlack; }

// The sheet less half the kerf all round, so that the pieces, kept half
// the spacing inside it, stay a kerf from the sheet's edges.
PackBox Bin(StockSize size, double kerf) {
  const std::int64_t inset = Units(kerf / 2.0);
  return {inset, inset, Units(size.width) - inset, Units(size.height) - inset};
}

// Whether the piece's hull, with half the spacing round it, fits the bin
// in some quarter turn.
bool Fits(const std::vector<PackPoint>& hull, const PackBox& bin, std::int64_t spacing) {
  const PackBox box = BoxOf(hull);
  const std::int64_t grow = 2 * ((spacing + 1) / 2);
  const std::int64_t w = box.maxX - box.minX + grow, h = box.maxY - box.minY + grow;
  const std::int64_t W = bin.maxX - bin.minX, H = bin.maxY - bin.minY;
  return (w <= W && h <= H) || (h <= W && w <= H);
}

double CutArea(const ChamberPiece& piece) { return piece.area + piece.allowanceArea; }

struct Trial {
  std::vector<PackPlace> places;
  std::vector<std::size_t> pieces;  // index into ChamberPieces::pieces, per place
};

// Nests the given pieces that fit on sheets of one size.
Trial NestOn(const std::vector<std::vector<PackPoint>>& hulls,
             const std::vector<std::size_t>& pieces, StockSize size, double kerf) {
  Trial trial;
  const PackBox bin = Bin(size, kerf);
  std::vector<std::vector<PackPoint>> taken;
  for (const std::size_t i : pieces) {
    if (!Fits(hulls[i], bin, Spacing(kerf))) continue;
    taken.push_back(hulls[i]);
    trial.pieces.push_back(i);
  }
  trial.places = PackInBins(taken, bin, Spacing(kerf));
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

void Place(StockNest& nest, const ChamberPieces& pieces, const Trial& trial,
           const std::vector<std::size_t>& items, std::size_t stock, StockSize size) {
  NestedSheet sheet;
  sheet.stock = stock;
  sheet.size = size;
  for (const std::size_t k : items) {
    const PackPlace& place = trial.places[k];
    const ChamberPiece& piece = pieces.pieces[trial.pieces[k]];
    NestPlacement placement;
    placement.piece = piece.number;
    placement.sheet = nest.sheets.size();
    placement.quarterTurns = place.quarterTurns;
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

// The hull turned by quarter turns as libnest2d turns it (x towards y).
std::vector<PackPoint> Turned(std::vector<PackPoint> hull, int quarterTurns) {
  for (PackPoint& p : hull) {
    for (int i = 0; i < quarterTurns; ++i) p = {-p[1], p[0]};
  }
  return hull;
}

// A sheet of its own for piece i, in the corner of the smallest size it
// fits, turned a quarter where it only fits so.
void PlaceAlone(StockNest& nest, const ChamberPieces& pieces, const std::vector<PackPoint>& hull,
                std::size_t i, const NestOptions& options) {
  const std::int64_t spacing = Spacing(options.kerf);
  std::size_t best = options.stock.size();
  for (std::size_t s = 0; s < options.stock.size(); ++s) {
    const StockSize size = options.stock[s];
    if (!Fits(hull, Bin(size, options.kerf), spacing)) continue;
    if (best == options.stock.size() ||
        size.width * size.height < options.stock[best].width * options.stock[best].height) {
      best = s;
    }
  }
  if (best == options.stock.size()) return;  // NestProblem says why
  const PackBox bin = Bin(options.stock[best], options.kerf);
  const std::int64_t half = (spacing + 1) / 2;
  int turns = 0;
  PackBox box = BoxOf(hull);
  if (box.maxX - box.minX + 2 * half > bin.maxX - bin.minX ||
      box.maxY - box.minY + 2 * half > bin.maxY - bin.minY) {
    turns = 1;
    box = BoxOf(Turned(hull, 1));
  }
  Trial alone;
  alone.places.push_back({0, turns, bin.minX + half - box.minX, bin.minY + half - box.minY});
  alone.pieces.push_back(i);
  Place(nest, pieces, alone, {0}, best, options.stock[best]);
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
    const std::vector<PackPoint> hull = Hull(piece, allowance);
    bool fits = false;
    for (const StockSize size : options.stock) {
      fits = fits || Fits(hull, Bin(size, options.kerf), Spacing(options.kerf));
    }
    if (!fits) {
      const PackBox box = BoxOf(hull);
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
  std::vector<std::vector<PackPoint>> hulls;
  std::vector<std::size_t> remaining;
  for (std::size_t i = 0; i < pieces.pieces.size(); ++i) {
    hulls.push_back(Hull(pieces.pieces[i], pieces.options.seamAllowance));
    remaining.push_back(i);
    nest.pieceArea += CutArea(pieces.pieces[i]);
  }
  if (options.stock.empty()) return nest;
  if (options.stock.size() == 1) {
    const Trial trial = NestOn(hulls, remaining, options.stock[0], options.kerf);
    int sheets = 0;
    for (const PackPlace& place : trial.places) sheets = std::max(sheets, place.bin + 1);
    for (int sheet = 0; sheet < sheets; ++sheet) {
      Place(nest, pieces, trial, OnSheet(trial, sheet), 0, options.stock[0]);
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
        Trial trial = NestOn(hulls, remaining, size, options.kerf);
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
      Place(nest, pieces, bestTrial, bestItems, best, options.stock[best]);
      std::vector<std::size_t> left;
      for (const std::size_t i : remaining) {
        bool placed = false;
        for (const std::size_t k : bestItems) placed = placed || bestTrial.pieces[k] == i;
        if (!placed) left.push_back(i);
      }
      remaining = std::move(left);
    }
  }
  // What libnest2d found no place for, though it fits (NestProblem
  // checked): each alone on the smallest size that takes it.
  for (const std::size_t i : remaining) PlaceAlone(nest, pieces, hulls[i], i, options);
  // Header to stinger, whatever order the sheets took them in.
  std::sort(nest.placements.begin(), nest.placements.end(),
            [](const NestPlacement& a, const NestPlacement& b) { return a.piece < b.piece; });
  return nest;
}
