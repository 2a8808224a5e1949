// SPDX-License-Identifier: GPL-3.0-or-later
#include "nest/stock_nest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "calc/compute_chamber.h"
#include "options/piece_option_reading.h"

namespace {

ChamberPieces Pieces(double maxSweep = 180.0) {
  ChamberDesign design;
  ComputeChamber(design);
  return CutChamber(DevelopChamber(design, 1.0), {0.0, maxSweep, 0.0});
}

NestOptions Stock(std::vector<StockSize> sizes, double kerf = kDefaultKerf) {
  NestOptions options;
  options.stock = std::move(sizes);
  options.kerf = kerf;
  // A short search: enough to move pieces, cheap in the suite.
  options.seconds = 0.2;
  return options;
}

TEST(StockNest, SameNestEveryRun) {
  const ChamberPieces pieces = Pieces(9.2);
  const NestOptions options = Stock({{600.0, 400.0}, {350.0, 300.0}});
  const StockNest first = NestPieces(pieces, options);
  const StockNest second = NestPieces(pieces, options);
  ASSERT_EQ(first.placements.size(), pieces.pieces.size());
  ASSERT_EQ(first.placements.size(), second.placements.size());
  for (std::size_t i = 0; i < first.placements.size(); ++i) {
    EXPECT_EQ(first.placements[i].piece, second.placements[i].piece);
    EXPECT_EQ(first.placements[i].sheet, second.placements[i].sheet);
    EXPECT_EQ(first.placements[i].turnDegrees, second.placements[i].turnDegrees);
    EXPECT_EQ(first.placements[i].mirrored, second.placements[i].mirrored);
    EXPECT_EQ(first.placements[i].x, second.placements[i].x);
    EXPECT_EQ(first.placements[i].y, second.placements[i].y);
  }
}

TEST(StockNest, EveryPieceOnceAndTheAreasAddUp) {
  const ChamberPieces pieces = Pieces();
  const StockNest nest = NestPieces(pieces, Stock({{600.0, 400.0}}));
  EXPECT_DOUBLE_EQ(nest.pieceArea, pieces.areaWithAllowances);
  // No fewer sheets than the area alone asks for.
  EXPECT_GE(nest.sheets.size(), static_cast<std::size_t>(std::ceil(nest.pieceArea / 240000.0)));
  EXPECT_DOUBLE_EQ(nest.sheetArea, 240000.0 * static_cast<double>(nest.sheets.size()));
  EXPECT_EQ(nest.uses[0].sheets, static_cast<int>(nest.sheets.size()));
  std::vector<int> seen;
  for (const NestPlacement& p : nest.placements) seen.push_back(p.piece);
  std::vector<int> all;
  for (const ChamberPiece& piece : pieces.pieces) all.push_back(piece.number);
  EXPECT_EQ(seen, all);
  EXPECT_DOUBLE_EQ(nest.Offcut(), nest.sheetArea - nest.pieceArea);
  EXPECT_DOUBLE_EQ(nest.Fill(), nest.pieceArea / nest.sheetArea);
}

TEST(StockNest, Masses) {
  // 1 m^2 of 1 mm steel: 7.85 kg; of 2 mm aluminium: 5.4 kg.
  EXPECT_DOUBLE_EQ(SheetMass(1.0e6, 1.0, 7.85), 7.85);
  EXPECT_DOUBLE_EQ(SheetMass(1.0e6, 2.0, 2.7), 5.4);
  EXPECT_EQ(SheetMass(1.0e6, 0.0, 7.85), 0.0);
}

TEST(StockNest, NamesThePieceThatFitsNoSheet) {
  const ChamberPieces pieces = Pieces();
  EXPECT_EQ(NestProblem(pieces, Stock({{100.0, 100.0}, {110.0, 90.0}})),
            "piece 1 (Header, 120.7 x 38.5 mm) fits on no stock sheet with a 2 mm kerf round it");
  // The header (a pipe, circumference by length) needs its size and a
  // 2 mm kerf on every side, turned a quarter if need be.
  const double w = pieces.pieces[0].width, h = pieces.pieces[0].height;
  EXPECT_EQ(NestProblem(pieces, Stock({{h + 4.01, w + 4.01}})).substr(0, 8), "piece 2 ");
  EXPECT_EQ(NestProblem(pieces, Stock({{h + 4.01, w + 3.99}})).substr(0, 8), "piece 1 ");
  EXPECT_EQ(NestProblem(pieces, Stock({{h + 1.01, w + 1.01}}, 0.0)).substr(0, 8), "piece 2 ");
  EXPECT_EQ(NestProblem(pieces, Stock({{1000.0, 2000.0}})), "");
}

struct Reading {
  const char* text;
  std::optional<StockSize> size;  // none: refused
};

TEST(StockOptions, ReadsSizesAndRefusesTheRest) {
  const Reading cases[] = {
      {"1250x2500", StockSize{1250.0, 2500.0}},
      {" 1000 X +2000 ", StockSize{1000.0, 2000.0}},
      {"0.5x100000", StockSize{0.5, 100000.0}},
      {"0x100", std::nullopt},
      {"-100x100", std::nullopt},
      {"100x100001", std::nullopt},
      {"100", std::nullopt},
      {"100x", std::nullopt},
      {"nanxinf", std::nullopt},
      {"1,5x100", std::nullopt},
  };
  for (const Reading& c : cases) {
    SCOPED_TRACE(c.text);
    StockSize size{-1.0, -1.0};
    const std::optional<std::string> problem = ReadStockSize("--stock", c.text, size);
    if (c.size) {
      EXPECT_FALSE(problem);
      EXPECT_EQ(size.width, c.size->width);
      EXPECT_EQ(size.height, c.size->height);
    } else {
      ASSERT_TRUE(problem);
      EXPECT_EQ(problem->rfind("--stock: ", 0), 0u);
      EXPECT_EQ(size.width, -1.0);
    }
  }
  StockSize size;
  EXPECT_EQ(ReadStockSize("--stock", "0x100", size).value_or(""),
            "--stock: \"0x100\" is not WIDTHxHEIGHT in mm, each side above 0 and at most 100000");
}

TEST(StockOptions, KerfAndDensityRanges) {
  double value = -1.0;
  EXPECT_FALSE(ReadKerf("--kerf", "0", value));
  EXPECT_EQ(value, 0.0);
  EXPECT_FALSE(ReadKerf("--kerf", "50", value));
  EXPECT_EQ(ReadKerf("--kerf", "-0.1", value).value_or(""),
            "--kerf: \"-0.1\" is not a number from 0 to 50 (mm)");
  EXPECT_TRUE(ReadKerf("--kerf", "50.01", value));
  EXPECT_TRUE(ReadKerf("--kerf", "nan", value));
  EXPECT_FALSE(ReadDensity("--density", "2.7", value));
  EXPECT_EQ(value, 2.7);
  EXPECT_EQ(ReadDensity("--density", "0", value).value_or(""),
            "--density: \"0\" is not a number above 0 and at most 25 (g/cm3)");
  EXPECT_TRUE(ReadDensity("--density", "inf", value));
}

}  // namespace
