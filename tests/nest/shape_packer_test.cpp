// SPDX-License-Identifier: GPL-3.0-or-later
#include "nest/shape_packer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Units: micrometres. Bins leave 10 units of play round the pieces, which
// the packer grows by 2 units for rounding.
std::vector<PackPoint> Rectangle(std::int64_t w, std::int64_t h) {
  return {{0, 0}, {w, 0}, {w, h}, {0, h}};
}

std::vector<PackTurn> Steps(int n) {
  std::vector<PackTurn> turns;
  for (int k = 0; k < n; ++k) turns.push_back({360.0 * k / n, false});
  return turns;
}

PackRequest Request(std::vector<PackShape> shapes, PackBox bin) {
  PackRequest request;
  request.shapes = std::move(shapes);
  for (std::size_t i = 0; i < request.shapes.size(); ++i) request.items.push_back(static_cast<int>(i));
  request.bin = bin;
  return request;
}

TEST(ShapePacker, APieceLiesInAnotherOnesHollow) {
  // A U 100 wide with a 60 x 60 notch, and a 50 x 50 square: one bin of
  // 100 x 100 holds both only with the square in the notch (their hulls
  // need 100 x 150).
  const std::vector<PackPoint> u = {{0, 0},          {20000, 0},      {20000, 60000},
                                    {80000, 60000},  {80000, 0},      {100000, 0},
                                    {100000, 100000}, {0, 100000}};
  const PackRequest request = Request({{u, Steps(4)}, {Rectangle(50000, 50000), Steps(4)}},
                                      {0, 0, 100010, 100010});
  const PackResult result = Pack(request);
  EXPECT_EQ(result.bins, 1);
  EXPECT_EQ(result.places[0].bin, 0);
  EXPECT_EQ(result.places[1].bin, 0);
}

TEST(ShapePacker, FreeTurnsFitWhatQuarterTurnsCannot) {
  // A 140 x 10 bar in a 110 x 110 bin: only across the diagonal.
  const PackShape quarter{Rectangle(140000, 10000), Steps(4)};
  const PackShape eighth{Rectangle(140000, 10000), Steps(8)};
  const PackBox bin{0, 0, 110000, 110000};
  EXPECT_FALSE(PackFits(quarter, bin, 0));
  ASSERT_TRUE(PackFits(eighth, bin, 0));
  const PackResult result = Pack(Request({eighth}, bin));
  EXPECT_EQ(result.places[0].bin, 0);
  EXPECT_EQ(result.places[0].turn % 2, 1);  // 45, 135, ... degrees
}

TEST(ShapePacker, StripOfSquaresReachesTheOptimum) {
  // Eight 10 x 10 squares in a strip 20 high: 40 long, whatever the search.
  PackRequest request;
  request.shapes = {{Rectangle(10000, 10000), Steps(4)}};
  request.items.assign(8, 0);
  request.bin = {0, 0, 0, 20010};
  request.strip = true;
  request.work = 200000;
  const PackResult result = Pack(request);
  EXPECT_EQ(result.bins, 1);
  EXPECT_LE(result.length, 40000 + 4 * 4);
}

TEST(ShapePacker, TheSameSearchGivesTheSamePlaces) {
  PackRequest request;
  const std::vector<PackPoint> l = {{0, 0}, {30000, 0}, {30000, 10000}, {10000, 10000},
                                    {10000, 25000}, {0, 25000}};
  std::vector<PackTurn> turns = Steps(8);
  turns.push_back({90.0, true});
  request.shapes = {{l, turns}, {Rectangle(12000, 7000), Steps(3)}};
  request.items = {0, 1, 0, 1, 0, 0, 1};
  request.bin = {0, 0, 60000, 40000};
  request.spacing = 1500;
  request.work = 300000;
  request.seed = 7;
  const PackResult first = Pack(request);
  const PackResult second = Pack(request);
  ASSERT_EQ(first.places.size(), request.items.size());
  EXPECT_GT(first.evaluations, 1);
  for (std::size_t i = 0; i < first.places.size(); ++i) {
    EXPECT_EQ(first.places[i].bin, second.places[i].bin);
    EXPECT_EQ(first.places[i].turn, second.places[i].turn);
    EXPECT_EQ(first.places[i].x, second.places[i].x);
    EXPECT_EQ(first.places[i].y, second.places[i].y);
  }
}

TEST(ShapePacker, TurnsAreExactAtQuarterTurnsAndMirrorFirst) {
  const std::vector<PackPoint> p = {{3, 1}};
  EXPECT_EQ(TurnedOutline(p, {90.0, false})[0], (PackPoint{-1, 3}));
  EXPECT_EQ(TurnedOutline(p, {90.0, true})[0], (PackPoint{-1, -3}));
  EXPECT_EQ(TurnedOutline(p, {-90.0, false})[0], (PackPoint{1, -3}));
  EXPECT_EQ(TurnCosSin(180.0), (std::array<double, 2>{-1.0, 0.0}));
}

}  // namespace
