// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/tile_grid.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace {

struct TileCase {
  const char* name;
  double width, height;
  int columns, rows;
  double offsetX = 0.0, offsetY = 0.0;  // mm the drawing sits in from the first tile's corner
};

void PrintTo(const TileCase& c, std::ostream* out) { *out << c.name; }

class PlanTilesOnA4 : public testing::TestWithParam<TileCase> {};

// A4 portrait less the margins and bands: tiles of 190 x 252 mm, 10 mm overlap.
TEST_P(PlanTilesOnA4, CoversTheDrawingWithOverlappingTiles) {
  const TileCase& c = GetParam();
  const TileGrid grid = PlanTiles(c.width, c.height, 190.0, 252.0, 10.0);
  EXPECT_EQ(grid.columns, c.columns);
  EXPECT_EQ(grid.rows, c.rows);
  EXPECT_EQ(grid.stepX, 180.0);
  EXPECT_EQ(grid.stepY, 242.0);
  // The drawing centred in what the tiles cover: (n - 1) steps and a tile.
  EXPECT_DOUBLE_EQ(grid.offsetX, c.offsetX);
  EXPECT_DOUBLE_EQ(grid.offsetY, c.offsetY);
}

// Along each axis, every point of the drawing lies on some tile, and the
// first and last tiles reach past its ends: no tile more than needed.
TEST_P(PlanTilesOnA4, EveryPointOfTheDrawingIsOnATile) {
  const TileCase& c = GetParam();
  const TileGrid grid = PlanTiles(c.width, c.height, 190.0, 252.0, 10.0);
  struct Axis {
    double extent, tile, step, offset;
    int count;
  };
  for (const Axis& axis : {Axis{c.width, grid.tileWidth, grid.stepX, grid.offsetX, grid.columns},
                           Axis{c.height, grid.tileHeight, grid.stepY, grid.offsetY, grid.rows}}) {
    // Tile i shows [i * step - offset, i * step - offset + tile] of the drawing.
    for (int k = 0; k <= 1000; ++k) {
      const double at = axis.extent * k / 1000.0;
      bool covered = false;
      for (int i = 0; i < axis.count; ++i) {
        const double from = i * axis.step - axis.offset;
        covered = covered || (from <= at && at <= from + axis.tile);
      }
      EXPECT_TRUE(covered) << at;
    }
    EXPECT_LE(-axis.offset, 0.0);
    EXPECT_GE((axis.count - 1) * axis.step - axis.offset + axis.tile, axis.extent);
    if (axis.count > 1) {
      EXPECT_LT((axis.count - 2) * axis.step - axis.offset + axis.tile, axis.extent);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PlanTilesOnA4,
    testing::Values(TileCase{"FitsOnePage", 117.5, 50.0, 1, 1, 36.25, 101.0},
                    TileCase{"ExactlyOnePage", 190.0, 252.0, 1, 1, 0.0, 0.0},
                    TileCase{"JustWiderThanAPage", 190.5, 100.0, 2, 1, 89.75, 76.0},
                    TileCase{"TwoPagesWithTheOverlap", 370.0, 100.0, 2, 1, 0.0, 76.0},
                    TileCase{"ThreeColumnsTwoRows", 370.5, 300.0, 3, 2, 89.75, 97.0},
                    TileCase{"JustTallerThanAPage", 100.0, 252.5, 1, 2, 45.0, 120.75},
                    TileCase{"ThreeRowsOneColumn", 100.0, 500.0, 1, 3, 45.0, 118.0},
                    TileCase{"FourByFour", 700.0, 970.0, 4, 4, 15.0, 4.0},
                    TileCase{"ThreeByFive", 550.0, 1200.0, 3, 5, 0.0, 10.0},
                    TileCase{"Empty", 0.0, 0.0, 1, 1, 95.0, 126.0}),
    [](const testing::TestParamInfo<TileCase>& p) { return std::string(p.param.name); });

// A chamber kilometres long (valid inputs can make one) once made the count
// of tiles overflow an int: every axis stops at kMaxPerAxis and says so.
class PlanTilesBeyondPrinting : public testing::TestWithParam<TileCase> {};

TEST_P(PlanTilesBeyondPrinting, CapsEachAxisAndSaysSo) {
  const TileCase& c = GetParam();
  const TileGrid grid = PlanTiles(c.width, c.height, 190.0, 252.0, 10.0);
  EXPECT_EQ(grid.columns, c.columns);
  EXPECT_EQ(grid.rows, c.rows);
  EXPECT_TRUE(grid.capped);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PlanTilesBeyondPrinting,
    testing::Values(TileCase{"JustBeyondTheCap", 1800010.5, 100.0, 10000, 1},
                    TileCase{"WideAndTall", 1e9, 1e9, 10000, 10000},
                    TileCase{"BeyondAnInt", 2e12, 100.0, 10000, 1},
                    TileCase{"Huge", 1e300, 1e300, 10000, 10000},
                    TileCase{"Infinite", std::numeric_limits<double>::infinity(), 100.0, 10000, 1}),
    [](const testing::TestParamInfo<TileCase>& p) { return std::string(p.param.name); });

TEST(PlanTiles, TheLastCountBeforeTheCapIsNotCapped) {
  const TileGrid grid = PlanTiles(1800010.0, 100.0, 190.0, 252.0, 10.0);
  EXPECT_EQ(grid.columns, 10000);
  EXPECT_FALSE(grid.capped);
}

TEST(PlanTiles, ATileNoLargerThanTheOverlapStaysFinite) {
  const TileGrid grid = PlanTiles(100.0, 100.0, 5.0, 5.0, 10.0);
  EXPECT_EQ(grid.stepX, 1.0);
  EXPECT_EQ(grid.columns, 90);
}

}  // namespace
