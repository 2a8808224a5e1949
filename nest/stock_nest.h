// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calc/chamber_pieces.h"
#include "calc/stock_sheet.h"
#include "nest/piece_outline.h"

// Nesting a chamber's pieces on the stock sheets a shop buys: every piece
// by its outline as cut (see PieceOutline), hollows included, turned in
// steps of 360 / turns degrees (and turned over where allowed), kept the
// kerf apart and the kerf inside the sheet's edges, on as little sheet as
// the search finds in its budget (nest/shape_packer.h); and what it all
// weighs.

struct NestOptions {
  std::vector<StockSize> stock;  // the sizes on offer, in the order given
  double kerf = kDefaultKerf;    // mm between pieces, and from the edges
  double density = kDefaultDensity;
  int turns = kDefaultNestTurns;  // 1 to kMaxNestTurns: the turns allowed
  bool mirror = false;            // whether a piece may be turned over
  // The search's budget: work units worth this many seconds on the
  // reference machine (kPackWorkPerSecond), so the nest does not depend on
  // the machine's speed or load; 0 for the constructive start alone.
  double seconds = kDefaultNestSeconds;
  std::uint64_t seed = 1;
};

// Where one piece lies: its outline (in the frame of PieceOutline), turned
// over first when `mirrored` (x to -x), turned `turnDegrees` clockwise as
// seen on the sheet about the frame's origin, then moved by (x, y) mm, on
// sheet `sheet`. The sheet's top-left corner is (0, 0), y downwards.
struct NestPlacement {
  int piece = 0;  // ChamberPiece::number
  std::size_t sheet = 0;
  double turnDegrees = 0.0;  // 0 up to 360, a multiple of 360 / turns
  bool mirrored = false;
  double x = 0.0;
  double y = 0.0;
};

struct NestedSheet {
  std::size_t stock = 0;        // index into NestOptions::stock
  StockSize size;
  std::vector<int> pieces;      // ChamberPiece::number, in the order placed
  double pieceArea = 0.0;       // mm^2, the pieces as cut
};

// Sheets of one size.
struct StockUse {
  StockSize size;
  int sheets = 0;
};

struct StockNest {
  NestOptions options;
  double sheetThickness = 0.0;  // mm
  std::vector<NestedSheet> sheets;
  std::vector<NestPlacement> placements;  // by piece, header to stinger
  std::vector<StockUse> uses;   // per size offered, in the order given
  double pieceArea = 0.0;       // mm^2: every piece as cut, strips included
  double sheetArea = 0.0;       // mm^2: every sheet used
  double Fill() const { return sheetArea > 0.0 ? pieceArea / sheetArea : 0.0; }
  double Offcut() const { return sheetArea - pieceArea; }  // mm^2
  // kg, at the sheet's thickness and the density; 0 when the thickness is.
  double PieceMass() const;
  double SheetMass() const;
};

// The mass in kg of `area` mm^2 of sheet `thickness` mm thick at `density`
// g/cm^3.
double SheetMass(double area, double thickness, double density);

// What makes the nest impossible, in one line naming the option: a piece
// that fits on no stock sheet with the kerf round it, in any turn. Empty
// when every piece fits some sheet.
std::string NestProblem(const ChamberPieces& pieces, const NestOptions& options);

// Nests the pieces (NestProblem empty, at least one size). With one size
// every piece goes on sheets of it. With several, sheet after sheet is
// chosen: the smallest size that takes every piece still to place when one
// does, else the size whose first sheet the nest fills best, ties to the
// size given first. The same pieces and options give the same nest on
// every run and machine: the search is seeded and counts its work, not
// the time.
StockNest NestPieces(const ChamberPieces& pieces, const NestOptions& options);
